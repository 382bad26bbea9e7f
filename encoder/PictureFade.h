// The pictures' side of -fadejoints: a picture faded toward black, and the output's pictures held
// back on their way to the encoder until the gain of each is known.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/JointFade.h"

namespace asapi {

// A copy of `picture` with every component moved toward its value in black by `gain` (1: as it
// is, 0: black): luma toward black's level, chroma toward neutral, red, green and blue toward 0;
// alpha stays. Black is what av_image_fill_black gives for the format and `range`, the black of
// the program's own bars and empty pictures. Any pixel format that libav describes by its
// components, at any depth; the bare reason for one it cannot (paletted, hardware).
Expected<AVFrameUPtr> fadedPicture(const AVFrame *picture, double gain, AVColorRange range);

// The output's pictures in order on their way to `sink`, each faded by its gain at the joints.
// A picture is let go once `JointFade::holdBack` more have come, or the output ends: by then the
// input it belongs to is either over, or lasts long enough that its end cannot reach back to it.
class PictureFader {
public:
    using Sink = std::function<Status(AVFrameUPtr)>;

    // Failures name `outputPath`.
    PictureFader(AVRational frameRate,
                 AVColorRange range,
                 const std::string &outputPath,
                 Sink sink);

    // Where the next input starts, in output frames.
    void startInput(int64_t frame);
    // A picture whose pts is its frame on the output timeline.
    Status write(AVFrameUPtr picture);
    // The output ends at `frame`: every picture held goes.
    Status finish(int64_t frame);

private:
    Status letGo();

    JointFade m_fade;
    AVColorRange m_range;
    std::string m_outputPath;
    Sink m_sink;
    std::deque<AVFrameUPtr> m_held;
};

}  // namespace asapi
