// A clip's picture for the window (the list's small pictures, the trim dialog's start and end),
// made in the encoder's process so that a decoder that a damaged file crashes takes only this
// process down: the picture shown at a time, upright, in its own proportions, fitted into a box
// and written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Command.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"
#include "encoder/Placement.h"

namespace asapi {

// The picture shown `at` microseconds from the input's start, as -ss counts them: the last whose
// time is at or before it (past the end, the last of all). Read from the key frame at or before
// it; pictures that cannot be the one are not decoded where the decoder can skip them.
Expected<AVFrameUPtr> pictureShownAt(InputFile &input, int64_t at);

// Where a picture goes in a box: as large as the box allows in the picture's proportions as
// shown (smaller or larger than stored), and no bars: the picture is that size.
PicturePlacement placeInBox(const StoredPicture &picture, int boxWidth, int boxHeight);

// A decoded picture upright and fitted into the box, as RGB; a failure is the bare reason.
Expected<AVFrameUPtr> uprightInBox(const AVFrame *decoded,
                                   AVRational streamSampleAspect,
                                   Orientation orientation,
                                   int boxWidth,
                                   int boxHeight);

// The PNG file of an RGB picture; a failure is the bare reason.
Expected<std::vector<uint8_t>> encodePng(const AVFrame *rgb);

// The PNG of the picture shown `at` microseconds into the input, upright and fitted into the box;
// a failure names the input.
Expected<std::vector<uint8_t>> clipPicturePng(InputFile &input,
                                              int64_t at,
                                              int boxWidth,
                                              int boxHeight);

// Makes the picture that the request asks for and writes it whole, to the file or to standard
// output; a file that cannot be written whole is removed.
Status makeClipPicture(const PictureRequest &request);

}  // namespace asapi
