#pragma once

#include "base/Result.h"
#include "profiles/OutputFields.h"

#include <QString>

namespace profiles {

// The control that takes the focus after a refused OK.
enum class CheckFocus { Vbitrate, Width, Height, Srate, Abitrate };

struct CheckFailure {
    int row = 0;  // 1 to 6, in the order the checks run
    QString text;
    QString caption;
    CheckFocus focus = CheckFocus::Vbitrate;
    // The audio bitrate text to put in its box before the focus moves there; null for none.
    QString correctedAbitrate;

    friend bool operator==(const CheckFailure &, const CheckFailure &) = default;
};

// Passes, or fails with the first check of the output settings' OK that the fields fail.
// Only the manual size's width and height are looked at while "Manual" is on; the audio bitrate
// is checked even while its box is hidden, since the encoder would still receive it. The video
// bitrate's text is no number while the automatic entry is chosen (autoBitrate).
Result<void, CheckFailure> CheckOutputFields(const OutputFields &fields, bool autoBitrate = false);

}  // namespace profiles
