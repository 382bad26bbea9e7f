#pragma once

#include "profiles/OutputFields.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace profiles {

// The encoder options of the output file: the video and audio encoders with their options, the
// channels, the frame size and the sample rate, as an argument list. Rendered as " " + the
// arguments joined by blanks, it is the option text of the joining run. Texts the user typed
// stay inside their argument whatever they hold; an empty audio switch or audio option list
// stays an empty argument, which the encoder passes over.
//
// The profile's value keys are read afresh for the entries selected in fields; a missing file
// or key gives each value its default. Nothing is checked here: the dialog's OK does that.
QStringList BuildOutputOptions(const OutputFields &fields, const QString &profilePath);

// The frame size of the per-file conversion, "width:height": the value of the selected
// "Video Size" entry (default "224") while the size comes from the list, otherwise the width
// and height texts as they stand.
QString GetFrameSize(const OutputFields &fields, const QString &profilePath);

// A text that reads completely as a 32-bit whole number: decimal digits with an optional sign,
// nothing around them.
std::optional<int> ReadWholeNumber(const QString &text);

}  // namespace profiles
