// Decoded pictures turned upright and fitted, in their own proportions, into the output frame:
// phones store portrait clips lying on their side with a display matrix that every player obeys,
// and sources of every shape share one frame size in the output.
#pragma once

#include <optional>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Placement.h"

namespace asapi {

// How a stream's pictures are shown, from its display matrix.
Orientation orientationOf(const AVStream *stream);

// Copies a picture of `pixelBytes` bytes a pixel (one plane of a planar format: 1; packed RGB: 3)
// upright: `shownWidth` by `shownHeight` pixels into `target` from `stored`, which lies as the
// orientation says.
void turnPixels(const uint8_t *stored,
                ptrdiff_t storedStride,
                uint8_t *target,
                ptrdiff_t targetStride,
                int shownWidth,
                int shownHeight,
                int pixelBytes,
                Orientation orientation);

// Makes output pictures (format, size and sample aspect of the video encoder) from decoded ones.
class PictureFitter {
public:
    PictureFitter(AVPixelFormat format,
                  int width,
                  int height,
                  AVRational sampleAspect,
                  AVColorRange range);

    // `streamSampleAspect` (the codec's, else the container's) stands in where the picture
    // carries none. A failure is the reason, for the caller to put after the file.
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

    AVPixelFormat m_format;
    int m_width;
    int m_height;
    AVRational m_sampleAspect;
    AVColorRange m_range;
    int m_stepX = 1;
    int m_stepY = 1;
    SwsContextUPtr m_scaler;
    // Output frames used again once the encoder has let go of them; the pictures queued for the
    // encoder and the ones it holds for reference come to about this many.
    static constexpr size_t kPoolSize = 12;
    struct PooledFrame {
        AVFrameUPtr frame;
        std::optional<Placement> barsFor;  // the picture area that its black bars frame
    };
    std::vector<PooledFrame> m_pool;
    AVFrameUPtr m_turned;  // the picture scaled but not yet turned and placed
};

}  // namespace asapi
