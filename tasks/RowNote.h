#pragma once

#include "profiles/OutputOptions.h"
#include "tasks/Probe.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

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
    // High dynamic range pictures: "PQ" or "HLG", as libmediainfo names their transfer; empty
    // for every other picture.
    QString hdrTransfer{};
    // For the copy check (CopyCheck.h) and the copy profile's output type: the container and its
    // profile as libmediainfo names them, the file's size in bytes (none when unknown), and the
    // streams in the file's order, each with the library's texts trimmed.
    QString container{};
    QString containerProfile{};
    std::optional<qint64> fileSize{};
    std::vector<ProbeStream> streams{};
    // When the clip was shot, from its metadata; none when it does not say.
    std::optional<QDateTime> shot{};
    // The file as it was when it was added.
    std::optional<platform::files::FileStamp> stamp{};

    // Width over height as shown, upright; 0 when unknown.
    double shape() const;
    // The size the pictures are seen at: upright, their pixels' shape applied (the height kept,
    // the width stretched or squeezed), each side rounded to an even number; none without
    // pictures of a known size.
    std::optional<std::pair<int, int>> seenSize() const;
    // Width over height of the stored size turned upright, pixels taken as square.
    double uprightSize() const;
    // Whether the play time was worked out from the first and last stamps, as in MPEG program
    // and transport streams: one damaged stamp then makes it hours too long.
    bool lengthFromStamps() const;

    bool operator==(const InputFacts &) const = default;
};
Q_DECLARE_METATYPE(InputFacts)

InputFacts FactsFromProbe(const ProbeAnswer &answer);

// The first video as "Same as the first video" takes it: the size it is seen at and its frame
// rate as the encoder takes it (FrameRateText); none without pictures of a known size.
std::optional<profiles::FirstVideo> FirstVideoOf(const InputFacts &facts);

// A frame rate as "-ofps" takes it: a rate within 1 % of a common one is that one, exactly
// ("30000/1001" for 29.97, "25" for 25.000); another as a decimal of up to three places.
QString FrameRateText(double framesPerSecond);

// What the joining makes of every input.
struct OutputFacts {
    double shape = 4.0 / 3;  // width over height of the frame as shown
    double frameRate = 30;
    int sampleRate = 44100;

    bool operator==(const OutputFacts &) const = default;
};

// From the output's options, their choices resolved: the frame's shape from its size and aspect
// (automatic: square pixels), the frame rate (the classic 30 without one), the sample rate
// (44100, the encoder's own, without one). A frame size with an open
// side follows the first input with pictures as shown, upright; one with both sides open takes
// that input's stored size. Without such an input the encoder's 640x480 stands in.
OutputFacts OutputFactsFrom(const profiles::OutputOptions &options,
                            const std::optional<InputFacts> &firstWithPictures);

// A shape as people name it: "16:9", "4:3", "9:16", else "1.90:1".
QString ShapeText(double shape);

// The note: one line per effect, or "Joined as it is" when there is none.
QString RowNote(const InputFacts &input, const OutputFacts &output);
