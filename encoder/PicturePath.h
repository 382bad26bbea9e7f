// The pictures of the input being read on their way to the output: each one fitted into the
// output frame and given the output frame from which it shows; black for inputs without
// pictures. PictureFitter moves the pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"
#include "encoder/Picture.h"

namespace asapi {

class PicturePath {
public:
    // After the video encoder of the output at `outputPath` is set up; the frame rate that it
    // settled on is the output's.
    Status init(const AVCodecContext *video, const std::string &outputPath);

    // Before an input is read.
    void startInput();
    // Fits a decoded picture into the output frame and gives the input's frame, counted from its
    // start, from which it shows. The output frames before that show `shown()`; `advance()` then
    // makes the new picture the one shown.
    Expected<int64_t> take(const InputFile &input, const AVFrame *decoded);
    // The picture before the one just taken; for the input's first, that first one.
    const AVFrame *shown() const;
    void advance();
    // The picture that the input's last frames show: its last, or black without one.
    const AVFrame *last() const;
    const AVFrame *black() const { return m_black.get(); }

    bool sawPictures() const { return m_input.sawPictures; }
    // Where the input's pictures end, in seconds from its start (0 before any).
    double picturesEnd() const { return m_input.end; }

private:
    int64_t dueFrame(const InputFile &input,
                     const AVFrame *decoded,
                     double time,
                     bool stamped) const;

    AVRational m_frameRate{25, 1};
    AVFrameUPtr m_black;
    std::unique_ptr<PictureFitter> m_fitter;

    // The input being read.
    struct Input {
        AVFrameUPtr shown;
        AVFrameUPtr next;  // taken, not yet shown
        double end = 0;
        double lastTime = -1;
        // What a jump in the stamps left on every stamp after it (Stamps.h).
        double shift = 0;
        bool sawPictures = false;
    };
    Input m_input;
};

}  // namespace asapi
