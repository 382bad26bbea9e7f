// Where pictures go in the output: the frame's size and pixel shape that the options and the first
// picture come to, and the place of each picture in that frame, upright and in its own
// proportions with black bars around. Decisions only: PictureFitter moves the pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "encoder/Av.h"
#include "encoder/Options.h"

namespace asapi {

// A quarter turn and mirroring, as a mapping from a shown pixel to the stored one: the shown
// picture is the stored one with its axes swapped (when `transpose`), then mirrored.
struct Orientation {
    bool transpose = false;
    bool flipX = false;
    bool flipY = false;

    bool upright() const { return !transpose && !flipX && !flipY; }
    bool operator==(const Orientation &other) const {
        return transpose == other.transpose && flipX == other.flipX && flipY == other.flipY;
    }
};

// From a display matrix as libav stores it (16.16 fixed point, row by row); upright for none and
// for angles other than quarter turns, which no camera writes.
Orientation orientationFromMatrix(const int32_t *matrix);

// Width over height as shown: the stored size with its sample aspect, turned as shown.
double displayAspect(int width, int height, AVRational sampleAspect, Orientation orientation);

// The one sample aspect that a picture is shown with, for the frame's shape and for its place in
// it alike: the decoded picture's own, else the codec's (from the stream's headers), else the
// container's. Containers that write 1:1 over pictures whose headers say otherwise (3GP over
// H.263's 12:11) are believed last. {0, 1} when none says.
AVRational pictureSampleAspect(AVRational decoded, AVRational codec, AVRational container);

// The sample aspect that makes a frame of this size show `aspect`, small enough for every codec's
// header (MPEG-4 keeps at most 255 in either part).
AVRational sampleAspectFor(double aspect, int width, int height);

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement &other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// The largest area of display aspect `aspect` inside a frame of the given size whose pixels have
// `frameSampleAspect`, centred. Position and size are multiples of the chroma steps, so that
// the colour planes start and end with the picture.
Placement fitInto(double aspect,
                  int frameWidth,
                  int frameHeight,
                  AVRational frameSampleAspect,
                  int stepX,
                  int stepY);

// A picture as stored, and how it is shown. A sample aspect that is not above 0 counts as square.
struct StoredPicture {
    int width = 0;
    int height = 0;
    AVRational sampleAspect{0, 1};
    Orientation orientation;

    double displayAspect() const {
        return asapi::displayAspect(width, height, sampleAspect, orientation);
    }
};

// A frame rate that a file names and that can be believed: some name none, or their time base.
bool isUsableRate(AVRational rate);

// The output's frame rate: the options', else that of the first input with pictures (none without
// one) where it is usable, else 25.
AVRational chooseFrameRate(const std::optional<AVRational> &sourceRate,
                           const EncodeOptions &options);

// The output frame: its size and the shape of its pixels.
struct FrameShape {
    int width = 0;
    int height = 0;
    AVRational sampleAspect{1, 1};
};

// The frame for these options, where the first input with pictures (none without one) fills in
// what the options leave open.
FrameShape chooseFrame(const std::optional<StoredPicture> &source, const EncodeOptions &options);

// Where one picture goes in the frame.
struct PicturePlacement {
    Placement area;  // the upright picture; black around it
    // The area's size as the picture lies stored, which it is scaled to before it is turned.
    int scaledWidth = 0;
    int scaledHeight = 0;
    bool fillsFrame = false;  // no bars

    bool operator==(const PicturePlacement &other) const {
        return area == other.area && scaledWidth == other.scaledWidth &&
               scaledHeight == other.scaledHeight && fillsFrame == other.fillsFrame;
    }
};

// `stepX` and `stepY` are the chroma steps of the frame's pixel format.
PicturePlacement placePicture(const StoredPicture &picture,
                              const FrameShape &frame,
                              int stepX,
                              int stepY);

}  // namespace asapi
