/*
 * Fits decoded pictures into the output frame. PictureFitter::fit works out where the picture
 * goes; when it already matches the output, fit hands on a new reference to the decoded frame.
 * Otherwise it takes an output frame from frameFor and scales into it with swscale, or scales into
 * m_turned and copies that upright into the placed area through turnPixels. frameFor keeps a small
 * pool of frames and remembers the area each one's bars were drawn around, so it fills black again
 * only when that area changes. orientationOf reads the display matrix that the turning follows.
 */
#include "encoder/Picture.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace asapi {

Orientation orientationOf(const AVStream *stream) {
    size_t size = 0;
    const uint8_t *data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // A display matrix is nine 32-bit values; missing or shorter side data gives the default
    // Orientation.
    if (!data || size < 9 * sizeof(int32_t))
        return {};
    return orientationFromMatrix(reinterpret_cast<const int32_t *>(data));
}

PictureFitter::PictureFitter(AVPixelFormat format,
                             int width,
                             int height,
                             AVRational sampleAspect,
                             AVColorRange range)
    : m_format(format),
      m_width(width),
      m_height(height),
      m_sampleAspect(sampleAspect),
      m_range(range) {
    if (const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(format)) {
        // These are chroma steps; for 4:2:0 both log2 values are 1, giving steps of 2 that
        // placePicture receives. A format without a descriptor keeps steps of 1.
        m_stepX = 1 << desc->log2_chroma_w;
        m_stepY = 1 << desc->log2_chroma_h;
    }
}

AVFrameUPtr PictureFitter::frameFor(const Placement &place) {
    // A frame whose every other user has let go is used again: fresh frames of this size come
    // from the system each time and are zeroed by it page by page.
    size_t slot = m_pool.size();
    for (size_t i = 0; i < m_pool.size(); ++i) {
        // A frame is writable only when the pool holds the sole reference to its buffer, that is,
        // once every clone handed out from it has been freed.
        if (av_frame_is_writable(m_pool[i].frame.get())) {
            slot = i;
            break;
        }
    }
    if (slot == m_pool.size()) {
        AVFrameUPtr frame = makeAVFrame();
        if (!frame)
            return frame;
        frame->format = m_format;
        frame->width = m_width;
        frame->height = m_height;
        frame->sample_aspect_ratio = m_sampleAspect;
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return nullptr;
        if (m_pool.size() >= kPoolSize) {
            // With the pool full, the fresh frame goes out unpooled and is blackened in full, as
            // it has no known bars.
            blacken(frame.get(), place, std::nullopt);
            return frame;
        }
        m_pool.push_back(PooledFrame{std::move(frame), std::nullopt});
    }
    PooledFrame &pooled = m_pool[slot];
    blacken(pooled.frame.get(), place, pooled.barsFor);
    pooled.barsFor = place;
    // A clone goes out and the pool keeps its own reference, so the slot turns writable again only
    // once the encoder frees that clone.
    return AVFrameUPtr(av_frame_clone(pooled.frame.get()));
}

void PictureFitter::blacken(AVFrame *frame,
                            const Placement &place,
                            const std::optional<Placement> &barsFor) const {
    // Nothing is filled when the picture covers the frame, or when this frame's bars already
    // surround the same area. Otherwise the whole frame goes black and the picture is drawn over
    // it later.
    const bool whole = place == Placement{0, 0, m_width, m_height};
    if (whole || (barsFor && *barsFor == place))
        return;  // the picture covers everything that is not black already
    // av_image_fill_black takes ptrdiff_t strides, while AVFrame keeps int ones.
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = frame->linesize[i];
    av_image_fill_black(frame->data, linesizes, m_format, m_range, m_width, m_height);
}

Expected<AVFrameUPtr> PictureFitter::fit(const AVFrame *decoded,
                                         AVRational streamSampleAspect,
                                         Orientation orientation) {
    const AVRational sar =
        pictureSampleAspect(decoded->sample_aspect_ratio, streamSampleAspect, AVRational{0, 1});
    const PicturePlacement placement =
        placePicture(StoredPicture{decoded->width, decoded->height, sar, orientation},
                     FrameShape{m_width, m_height, m_sampleAspect}, m_stepX, m_stepY);
    const Placement &place = placement.area;
    const bool whole = placement.fillsFrame;

    // A new reference is passed on only when the picture fills the frame, needs no turning and
    // already has the output's size and format; any other case goes through the scaler.
    if (whole && orientation.upright() && decoded->width == m_width &&
        decoded->height == m_height && decoded->format == m_format) {
        // Already the output's size, shape and format, as an intermediate is: a new reference to
        // the decoder's picture saves a copy through the scaler.
        AVFrameUPtr same(av_frame_clone(decoded));
        if (!same)
            return Failure{"out of memory"};
        same->sample_aspect_ratio = m_sampleAspect;
        return same;
    }

    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(m_format);
    // Placing copies one byte a pixel over separate planes, so only planar 8-bit output formats
    // can be placed.
    if (!desc || !(desc->flags & AV_PIX_FMT_FLAG_PLANAR) || desc->comp[0].depth != 8)
        return Failure{std::string("pictures cannot be placed in the ") +
                       av_get_pix_fmt_name(m_format) + " format"};

    AVFrameUPtr out = frameFor(place);
    if (!out)
        return Failure{"out of memory"};

    // Filling the frame upright but at another size or format, the picture is scaled straight into
    // the output frame.
    if (whole && orientation.upright()) {
        if (auto status = scaleInto(decoded, out.get()); !status)
            return Failure{status.error()};
        return out;
    }

    // Scaled apart, then copied into place: the scaler writes whole groups of pixels, past the
    // right edge of a picture narrower than the frame and into the bar.
    const int storedWidth = placement.scaledWidth;
    const int storedHeight = placement.scaledHeight;
    // m_turned is kept across calls and made again only when the scaled size changes, so a clip of
    // one shape reuses it.
    if (!m_turned || m_turned->width != storedWidth || m_turned->height != storedHeight) {
        m_turned = makeAVFrame();
        if (!m_turned)
            return Failure{"out of memory"};
        m_turned->format = m_format;
        m_turned->width = storedWidth;
        m_turned->height = storedHeight;
        if (av_frame_get_buffer(m_turned.get(), 0) < 0) {
            m_turned.reset();
            return Failure{"out of memory"};
        }
    }
    if (auto status = scaleInto(decoded, m_turned.get()); !status)
        return Failure{status.error()};
    turnInto(m_turned.get(), out.get(), place, orientation);
    return out;
}

Status PictureFitter::scaleInto(const AVFrame *decoded, AVFrame *target) {
    // sws_getCachedContext either returns the context it was given or frees it and makes another,
    // so ownership goes into the call and comes back with its result; a null result leaves
    // m_scaler empty.
    SwsContext *scaler =
        sws_getCachedContext(m_scaler.release(), decoded->width, decoded->height,
                             static_cast<AVPixelFormat>(decoded->format), target->width,
                             target->height, m_format, SWS_BICUBIC, nullptr, nullptr, nullptr);
    m_scaler.reset(scaler);
    if (!scaler)
        return Failure{"no scaler for these sizes and formats"};
    const int height = sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height,
                                 target->data, target->linesize);
    if (height < 0)
        return Failure{"the scaler failed: " + err2str(height)};
    // A scale that writes no rows counts as a failure.
    if (height == 0)
        return Failure{"the scaler gave no picture"};
    return {};
}

void PictureFitter::turnInto(const AVFrame *stored,
                             AVFrame *target,
                             const Placement &place,
                             Orientation orientation) const {
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(m_format);
    // Planes are taken until either frame has no more; planes 1 and 2 are chroma, and a fourth
    // plane, where present, is full size like the first.
    for (int p = 0; p < 4 && target->data[p] && stored->data[p]; ++p) {
        const bool chroma = p == 1 || p == 2;
        const int sx = chroma ? desc->log2_chroma_w : 0;
        const int sy = chroma ? desc->log2_chroma_h : 0;
        // Offsets and sizes shift by the chroma subsampling, with the size rounded up: for 4:2:0
        // an area at x 10 with width 701 becomes chroma x 5 with width 351.
        uint8_t *dst = target->data[p] +
                       static_cast<ptrdiff_t>(place.y >> sy) * target->linesize[p] +
                       (place.x >> sx);
        turnPixels(stored->data[p], stored->linesize[p], dst, target->linesize[p],
                   AV_CEIL_RSHIFT(place.width, sx), AV_CEIL_RSHIFT(place.height, sy), 1,
                   orientation);
    }
}

namespace {

// One copy for each pixel size, so that the planes of the pictures that the transcoder turns
// move a byte at a time without a loop over the bytes of a pixel.
template <int Bytes>
void turnPixelsOf(const uint8_t *src,
                  ptrdiff_t srcStride,
                  uint8_t *dst,
                  ptrdiff_t dstStride,
                  int shownWidth,
                  int shownHeight,
                  Orientation orientation) {
    for (int Y = 0; Y < shownHeight; ++Y) {
        // flipY reverses which stored row or column feeds shown row Y: with a height of 4, Y 0
        // reads v 3.
        const int v = orientation.flipY ? shownHeight - 1 - Y : Y;
        uint8_t *row = dst + static_cast<ptrdiff_t>(Y) * dstStride;
        if (orientation.transpose) {
            // Shown row Y is stored column v.
            const uint8_t *column = src + static_cast<ptrdiff_t>(v) * Bytes;
            for (int X = 0; X < shownWidth; ++X) {
                const int u = orientation.flipX ? shownWidth - 1 - X : X;
                std::copy_n(column + u * srcStride, Bytes, row + static_cast<ptrdiff_t>(X) * Bytes);
            }
        } else {
            const uint8_t *line = src + v * srcStride;
            if (!orientation.flipX) {
                // Without a flip the whole row moves in one copy.
                std::copy(line, line + static_cast<ptrdiff_t>(shownWidth) * Bytes, row);
            } else {
                for (int X = 0; X < shownWidth; ++X)
                    std::copy_n(line + static_cast<ptrdiff_t>(shownWidth - 1 - X) * Bytes, Bytes,
                                row + static_cast<ptrdiff_t>(X) * Bytes);
            }
        }
    }
}

}  // namespace

void turnPixels(const uint8_t *stored,
                ptrdiff_t storedStride,
                uint8_t *target,
                ptrdiff_t targetStride,
                int shownWidth,
                int shownHeight,
                int pixelBytes,
                Orientation orientation) {
    // Only 3 selects the packed copy; any other value, 1 included, is copied one byte a pixel.
    if (pixelBytes == 3)
        turnPixelsOf<3>(stored, storedStride, target, targetStride, shownWidth, shownHeight,
                        orientation);
    else
        turnPixelsOf<1>(stored, storedStride, target, targetStride, shownWidth, shownHeight,
                        orientation);
}

}  // namespace asapi
