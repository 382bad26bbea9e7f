#pragma once

#include "base/Result.h"
#include "tasks/RowNote.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Whether clips can be joined as they are, without re-encoding: each clip is compared with the
// first, stream by stream, in what libmediainfo sees of them. The encoder checks the rest (the
// codecs' set-up data, time bases, a first picture that is a key frame, a codec the output
// takes) before it writes anything, and has the last word. It runs nothing.

// One row as the check sees it.
struct CopyClip {
    QString file;                     // the row's file, as it was added
    std::optional<InputFacts> facts;  // none for a row that was not probed
};

// How the clip differs from the first one, one difference each, in the encoder's words: this
// clip's value against the first clip's, led by the property where the values alone do not say
// it ("1280x720 against 1920x1080 of a.mp4", "frame rate 25 against 30 of a.mp4"). Empty when it
// matches, and when either clip was not probed: the encoder checks that one.
QStringList CopyDifferences(const CopyClip &clip, const CopyClip &first);

// The first clip that does not match the first one.
struct CopyMismatch {
    int row = 0;
    QString fileName;  // without its folder
    QStringList differences;

    friend bool operator==(const CopyMismatch &, const CopyMismatch &) = default;
};
Result<void, CopyMismatch> CheckCopy(const std::vector<CopyClip> &clips);

// The output type of a copy whose first row is clip (profiles::CopyOutputType): by its container
// as probing found it, else by its file's extension.
QString CopyOutputTypeOf(const CopyClip &clip);

// A row's note while the videos are copied: "Copied as it is", or what differs, one line each.
QString CopyNote(const CopyClip &clip, const CopyClip &first);
