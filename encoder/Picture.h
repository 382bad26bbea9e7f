// Decoded pictures turned upright and fitted, in their own proportions, into the output frame:
// phones store portrait clips lying on their side with a display matrix that every player obeys,
// and sources of every shape share one frame size in the output.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"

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
Orientation orientationOf(const AVStream *stream);

// Width over height as shown: the stored size with its sample aspect, turned as shown.
double displayAspect(int width, int height, AVRational sampleAspect, Orientation orientation);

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

// Makes output pictures (format, size and sample aspect of the video encoder) from decoded ones.
class PictureFitter {
public:
    PictureFitter(AVPixelFormat format,
                  int width,
                  int height,
                  AVRational sampleAspect,
                  AVColorRange range);

    // `streamSampleAspect` stands in where the picture carries none.
    Expected<AVFrameUPtr> fit(const AVFrame *decoded,
                              AVRational streamSampleAspect,
                              Orientation orientation);

private:
    // An output frame, black outside `place`.
    AVFrameUPtr frameFor(const Placement &place);
    void blacken(AVFrame *frame,
                 const Placement &place,
                 const std::optional<Placement> &barsFor) const;
    Status scaleInto(const AVFrame *decoded, AVFrame *target);
    void turnInto(const AVFrame *upright,
                  AVFrame *target,
                  const Placement &place,
                  Orientation orientation) const;

    AVPixelFormat format_;
    int width_;
    int height_;
    AVRational sampleAspect_;
    AVColorRange range_;
    int stepX_ = 1;
    int stepY_ = 1;
    SwsContextUPtr scaler_;
    // Output frames used again once the encoder has let go of them; the pictures queued for the
    // encoder and the ones it holds for reference come to about this many.
    static constexpr size_t kPoolSize = 12;
    struct PooledFrame {
        AVFrameUPtr frame;
        std::optional<Placement> barsFor;  // the picture area that its black bars frame
    };
    std::vector<PooledFrame> pool_;
    AVFrameUPtr turned_;  // the picture scaled but not yet turned and placed
};

}  // namespace asapi
