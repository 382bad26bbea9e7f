#pragma once

#include "profiles/OutputOptions.h"
#include "tasks/Probe.h"

#include <QMetaType>
#include <QString>

#include <optional>

// A row's note: what the joining will do to that input, one line per effect, from what probing
// found in it and what the joining's options make of every input. It runs nothing.

// What probing knows of one input, as far as the joining acts on it.
struct InputFacts {
    bool readable = false;  // it holds pictures or sound
    bool hasPictures = false;
    int width = 0;  // the pictures as stored; 0 when unknown
    int height = 0;
    double storedShape = 0;  // width over height as stored (pixel shape included); 0 unknown
    int rotation = 0;        // degrees clockwise that turn the pictures upright: 0, 90, 180, 270
    std::optional<double> frameRate;  // frames a second
    bool variableFrameRate = false;
    bool hasSound = false;
    std::optional<int> sampleRate;  // Hz

    // Width over height as shown, upright; 0 when unknown.
    double shape() const;
    // Width over height of the stored size turned upright, pixels taken as square.
    double uprightSize() const;

    bool operator==(const InputFacts &) const = default;
};
Q_DECLARE_METATYPE(InputFacts)

InputFacts FactsFromProbe(const ProbeAnswer &answer);

// What the joining makes of every input.
struct OutputFacts {
    double shape = 4.0 / 3;  // width over height of the frame as shown
    double frameRate = 30;
    int sampleRate = 44100;

    bool operator==(const OutputFacts &) const = default;
};

// From the output's options: the frame's shape from its size and aspect (automatic: square
// pixels), the sample rate (44100, the encoder's own, without one). A frame size with an open
// side follows the first input with pictures as shown, upright; one with both sides open takes
// that input's stored size. Without such an input the encoder's 640x480 stands in.
OutputFacts OutputFactsFrom(const profiles::OutputOptions &options,
                            const std::optional<InputFacts> &firstWithPictures);

// A shape as people name it: "16:9", "4:3", "9:16", else "1.90:1".
QString ShapeText(double shape);

// The note: one line per effect, or "Joined as it is" when there is none.
QString RowNote(const InputFacts &input, const OutputFacts &output);
