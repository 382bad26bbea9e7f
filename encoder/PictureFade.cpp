/*
 * Fades pictures toward the black of their own pixel format, and holds the output's pictures back
 * until each one's fade gain is known. fadedPicture finds black by filling a tiny picture of the
 * format and reading each component back. It then fills a new frame, moving every non-alpha
 * component toward black. Planar 8-bit formats go through a 256-entry table per component; other
 * formats go through libav's line readers and writers. PictureFader queues pictures and releases
 * the oldest once more than JointFade::holdBack are held, or all of them at finish. Each released
 * picture is faded only when its gain is below 1, then handed to the sink.
 */
#include "encoder/PictureFade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace asapi {

namespace {

// Alpha is taken to be the last component of a format flagged as having alpha, e.g. component 3 of
// a four-component YUVA format.
bool isAlpha(const AVPixFmtDescriptor *desc, int component) {
    return (desc->flags & AV_PIX_FMT_FLAG_ALPHA) && component == desc->nb_components - 1;
}

// The size of a component's plane in pixels of that component: the colour of YUV may be
// subsampled.
int componentWidth(const AVPixFmtDescriptor *desc, int component, int width) {
    // Only components 1 and 2 of non-RGB formats are subsampled. AV_CEIL_RSHIFT rounds up, so a
    // width of 5 with log2_chroma_w 1 gives 3 chroma samples, covering the odd last column.
    const bool chroma = (component == 1 || component == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
    return chroma ? AV_CEIL_RSHIFT(width, desc->log2_chroma_w) : width;
}

int componentHeight(const AVPixFmtDescriptor *desc, int component, int height) {
    const bool chroma = (component == 1 || component == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
    return chroma ? AV_CEIL_RSHIFT(height, desc->log2_chroma_h) : height;
}

// Black's value in each component, read back from the smallest black picture of the format.
Expected<std::array<uint32_t, 4>> blackOf(const AVPixFmtDescriptor *desc,
                                          AVPixelFormat format,
                                          AVColorRange range) {
    // The smallest size that holds one whole chroma sample, e.g. 2x2 for 4:2:0 and 1x1 for 4:4:4,
    // so pixel (0, 0) of every component is black.
    const int width = 1 << desc->log2_chroma_w;
    const int height = 1 << desc->log2_chroma_h;
    uint8_t *data[4] = {};
    int linesize[4] = {};
    // Alignment 1 keeps the buffer minimal; av_image_alloc puts all planes in one buffer at
    // data[0], which is why only data[0] is freed.
    if (int err = av_image_alloc(data, linesize, width, height, format, 1); err < 0)
        return Failure{err2str(err)};
    // av_image_fill_black takes ptrdiff_t linesizes where av_image_alloc gives int.
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = linesize[i];
    const int err = av_image_fill_black(data, linesizes, format, range, width, height);
    std::array<uint32_t, 4> black{};
    // Components are read back only when the fill worked; the buffer is freed on both paths before
    // any failure is returned.
    if (err >= 0)
        for (int c = 0; c < desc->nb_components; ++c)
            av_read_image_line2(&black[c], const_cast<const uint8_t **>(data), linesize, desc, 0, 0,
                                c, 1, 0, sizeof(uint32_t));
    av_freep(&data[0]);
    if (err < 0)
        return Failure{err2str(err)};
    return black;
}

// Linear move toward black: black + round((value - black) * gain). For example, value 200, black
// 16 and gain 0.5 give 16 + 92 = 108. Values below black, such as 10 against 16, rise toward it.
// Gain 0 gives black and gain 1 the value; the clamp keeps any gain's result within [0, top].
uint32_t faded(uint32_t value, uint32_t black, double gain, uint32_t top) {
    const double moved = black + std::lround((double(value) - black) * gain);
    return static_cast<uint32_t>(std::clamp(moved, 0.0, double(top)));
}

// Whether every component is a byte of a plane of its own, as in the planar YUV of every output.
bool planarBytes(const AVPixFmtDescriptor *desc) {
    // Depth 8, shift 0 and step 1 mean each component's samples are consecutive whole bytes, so a
    // byte can index the table in fadeBytes directly.
    for (int c = 0; c < desc->nb_components; ++c) {
        const AVComponentDescriptor &comp = desc->comp[c];
        if (comp.depth != 8 || comp.shift != 0 || comp.step != 1)
            return false;
    }
    return true;
}

void fadeBytes(const AVPixFmtDescriptor *desc,
               const AVFrame *picture,
               AVFrame *target,
               const std::array<uint32_t, 4> &black,
               double gain) {
    for (int c = 0; c < desc->nb_components; ++c) {
        // Building one table from all 256 byte values leaves a single lookup per pixel; alpha maps
        // to itself.
        std::array<uint8_t, 256> table;
        for (uint32_t v = 0; v < table.size(); ++v)
            table[v] = static_cast<uint8_t>(isAlpha(desc, c) ? v : faded(v, black[c], gain, 255));
        const int plane = desc->comp[c].plane;
        const int width = componentWidth(desc, c, picture->width);
        const int height = componentHeight(desc, c, picture->height);
        for (int y = 0; y < height; ++y) {
            // Each frame's own linesize is used, since the target's buffer may be padded
            // differently from the source's.
            const uint8_t *from = picture->data[plane] + ptrdiff_t(y) * picture->linesize[plane] +
                                  desc->comp[c].offset;
            uint8_t *to =
                target->data[plane] + ptrdiff_t(y) * target->linesize[plane] + desc->comp[c].offset;
            for (int x = 0; x < width; ++x)
                to[x] = table[from[x]];
        }
    }
}

// Any other format, component by component through libav's readers and writers. The writer adds
// its bits to what the pixel holds, so the target starts out as zeros.
void fadeComponents(const AVPixFmtDescriptor *desc,
                    const AVFrame *picture,
                    AVFrame *target,
                    const std::array<uint32_t, 4> &black,
                    double gain) {
    // Each plane is cleared down to its tallest component. In NV12, for example, components 1 and
    // 2 share plane 1 at half height, so the clearing covers every row that any component writes.
    std::array<int, 4> planeHeights{};
    for (int c = 0; c < desc->nb_components; ++c) {
        int &height = planeHeights[desc->comp[c].plane];
        height = std::max(height, componentHeight(desc, c, picture->height));
    }
    for (int p = 0; p < 4; ++p)
        if (target->data[p])
            std::memset(target->data[p], 0, size_t(target->linesize[p]) * planeHeights[p]);
    // One buffer at full width serves every component, since no component's plane is wider than
    // the picture.
    std::vector<uint32_t> line(picture->width);
    for (int c = 0; c < desc->nb_components; ++c) {
        // The largest value at the component's depth, e.g. 1023 for 10 bits; faded clamps to it.
        const uint32_t top = (uint32_t(1) << desc->comp[c].depth) - 1;
        const int width = componentWidth(desc, c, picture->width);
        const int height = componentHeight(desc, c, picture->height);
        for (int y = 0; y < height; ++y) {
            av_read_image_line2(line.data(), const_cast<const uint8_t **>(picture->data),
                                picture->linesize, desc, 0, y, c, width, 0, sizeof(uint32_t));
            if (!isAlpha(desc, c))
                for (int x = 0; x < width; ++x)
                    line[x] = faded(line[x], black[c], gain, top);
            av_write_image_line2(line.data(), target->data, target->linesize, desc, 0, y, c, width,
                                 sizeof(uint32_t));
        }
    }
}

}  // namespace

// Paletted and hardware formats are refused because their pixels are not described component by
// component. av_frame_copy_props carries the source's properties, such as timestamps and colour
// fields, onto the new frame.
Expected<AVFrameUPtr> fadedPicture(const AVFrame *picture, double gain, AVColorRange range) {
    const auto format = static_cast<AVPixelFormat>(picture->format);
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(format);
    if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)))
        return Failure{std::string("cannot fade pictures of the pixel format ") +
                       (desc ? desc->name : "that has no name")};
    auto black = blackOf(desc, format, range);
    if (!black)
        return Failure{"cannot find black in " + std::string(desc->name) + ": " + black.error()};
    AVFrameUPtr target = makeAVFrame();
    if (!target)
        return Failure{"out of memory"};
    target->format = picture->format;
    target->width = picture->width;
    target->height = picture->height;
    if (int err = av_frame_get_buffer(target.get(), 0); err < 0)
        return Failure{err2str(err)};
    if (int err = av_frame_copy_props(target.get(), picture); err < 0)
        return Failure{err2str(err)};
    // Both paths write every component of the target, so the buffer from av_frame_get_buffer needs
    // no other initialisation.
    if (planarBytes(desc))
        fadeBytes(desc, picture, target.get(), black.value(), gain);
    else
        fadeComponents(desc, picture, target.get(), black.value(), gain);
    return target;
}

// JointFade gets the frame rate as a double.
PictureFader::PictureFader(AVRational frameRate,
                           AVColorRange range,
                           const std::string &outputPath,
                           Sink sink)
    : m_fade(av_q2d(frameRate)),
      m_range(range),
      m_outputPath(outputPath),
      m_sink(std::move(sink)) {}

void PictureFader::startInput(int64_t frame) {
    m_fade.startInput(frame);
}

// Each write adds one picture and releases at most one, the oldest. With a holdBack of 3, for
// example, the fourth write releases the first picture.
Status PictureFader::write(AVFrameUPtr picture) {
    m_held.push_back(std::move(picture));
    if (static_cast<int64_t>(m_held.size()) > m_fade.holdBack())
        return letGo();
    return {};
}

// The end must reach m_fade before draining, so that gainAt knows where the output stops. Draining
// halts at the first sink failure, leaving the rest held.
Status PictureFader::finish(int64_t frame) {
    m_fade.end(frame);
    while (!m_held.empty())
        if (auto status = letGo(); !status)
            return status;
    return {};
}

// Callers call this only with m_held non-empty. Gain is looked up by pts, which counts output
// frames; at a gain of 1 or more the picture passes through uncopied.
Status PictureFader::letGo() {
    AVFrameUPtr picture = std::move(m_held.front());
    m_held.pop_front();
    const double gain = m_fade.gainAt(picture->pts);
    if (gain < 1) {
        auto faded = fadedPicture(picture.get(), gain, m_range);
        if (!faded)
            return Failure{"cannot fade the pictures of '" + m_outputPath + "': " + faded.error()};
        picture = std::move(faded.value());
    }
    return m_sink(std::move(picture));
}

}  // namespace asapi
