// The first look at an input for even loudness: the input read once more before the run writes
// anything, with only its sound decoded and measured as the output will mix it. The gain must be
// known before the input's first sample is encoded, so the sound cannot be measured on its way.
#pragma once

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"
#include "encoder/Loudness.h"
#include "encoder/Trim.h"

namespace asapi {

// Opens the input's sound decoder and reads the input to its end; silence for an input without
// sound. A stop request ends it with a failure. With a cut, only the span that it keeps is
// measured, to the sound frame: the frames that lie wholly outside it are left out.
Expected<Loudness> measureAtFirstLook(InputFile &input,
                                      const AVChannelLayout &outputLayout,
                                      const Trim &trim = {});

}  // namespace asapi
