/*
 * Carries the decoded pictures of the input being read into the output. init makes a black frame
 * in the encoder's format and a PictureFitter for its size, and startInput clears the per-input
 * state. take fits each picture, works out its time in seconds from the input's start, and returns
 * the output frame from which it shows. The caller shows shown() until that frame, then calls
 * advance() to make the new picture current. last() gives what the input ends on, or black when it
 * had no pictures.
 */
#include "encoder/PicturePath.h"

#include <algorithm>
#include <cmath>

#include "encoder/Placement.h"
#include "encoder/SoundPlacement.h"
#include "encoder/Stamps.h"

namespace asapi {

Status PicturePath::init(const AVCodecContext *video, const std::string &outputPath) {
    const std::string failure = "cannot make the black pictures of '" + outputPath + "': ";
    // Kept for dueFrame and as the fallback length of a source frame.
    m_frameRate = video->framerate;
    m_black = makeAVFrame();
    if (!m_black)
        return Failure{failure + "out of memory"};
    m_black->format = video->pix_fmt;
    m_black->width = video->width;
    m_black->height = video->height;
    if (int err = av_frame_get_buffer(m_black.get(), 0); err < 0)
        return Failure{failure + err2str(err)};
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = m_black->linesize[i];
    av_image_fill_black(m_black->data, linesizes, video->pix_fmt, video->color_range, video->width,
                        video->height);
    m_fitter = std::make_unique<PictureFitter>(video->pix_fmt, video->width, video->height,
                                               video->sample_aspect_ratio, video->color_range);
    return {};
}

void PicturePath::startInput() {
    // Resetting lastTime to -1 marks the next picture taken as the input's first.
    m_input = Input{};
}

Expected<int64_t> PicturePath::take(const InputFile &input, const AVFrame *decoded) {
    const AVStream *stream = input.format()->streams[input.videoIndex()];
    // One source picture's length in seconds, from the input's own rate where usable, else the
    // output's; 30 fps gives 1/30 s.
    double sourceFrame = isUsableRate(input.info().frameRate) ? 1 / av_q2d(input.info().frameRate)
                                                              : 1 / av_q2d(m_frameRate);
    bool stamped = decoded->best_effort_timestamp != AV_NOPTS_VALUE;
    const bool first = m_input.lastTime < 0;
    // Without a usable stamp, each picture follows the last by one source frame, and the first
    // sits at 0.
    double time = first ? 0 : m_input.lastTime + sourceFrame;
    if (stamped) {
        // The stamp in seconds, counted from the input's start.
        double stamp =
            decoded->best_effort_timestamp * av_q2d(stream->time_base) - input.startSeconds();
        if (first) {
            // Nothing before it to judge by but where the pictures' steady progress begins,
            // else the container's length.
            const std::optional<double> begins = input.steadyBegins(input.videoIndex());
            // The first stamp is believed only where it matches the start of steady progress, or
            // is plausible against the duration. Otherwise time falls back to where steady
            // progress begins if that is known, else stays 0. In either fallback, stamped becomes
            // false, so dueFrame counts from time.
            stamped = begins ? standsAtBegin(stamp, *begins)
                             : isPlausibleTime(stamp, input.info().durationSeconds);
            if (stamped)
                time = stamp;
            else if (begins)
                time = *begins;
        } else {
            // judgeStamp picks the time and returns the shift that carries to later stamps.
            const JudgedStamp judged =
                judgeStamp(m_input.lastTime, sourceFrame, stamp, m_input.shift);
            time = judged.time;
            m_input.shift = judged.shift;
        }
    }
    // The end is the largest time plus length seen, so a picture stamped earlier than one before
    // it never shortens it.
    double length =
        decoded->pkt_duration > 0 ? decoded->pkt_duration * av_q2d(stream->time_base) : sourceFrame;
    m_input.end = std::max(m_input.end, time + length);
    m_input.lastTime = time;
    m_input.sawPictures = true;

    auto scaled = m_fitter->fit(decoded, input.info().sampleAspect, input.info().orientation);
    if (!scaled)
        return Failure{"cannot scale the pictures of '" + input.info().path +
                       "': " + scaled.error()};
    // A taken picture not yet advanced is dropped here for the new one.
    m_input.next = std::move(scaled.value());
    return dueFrame(input, decoded, time, stamped);
}

// Each output frame shows the latest picture that is due at its time, rounded to the nearest
// frame: pictures repeat or drop to hold the output rate.
int64_t PicturePath::dueFrame(const InputFile &input,
                              const AVFrame *decoded,
                              double time,
                              bool stamped) const {
    // Unstamped times go to the nearest frame; 0.2 s at 25 fps gives frame 5.
    if (!stamped)
        return std::llround(time * av_q2d(m_frameRate));
    // In whole numbers, so that a picture exactly halfway between two frames goes to the later
    // one every time, as ffmpeg's fps filter has it.
    const AVStream *stream = input.format()->streams[input.videoIndex()];
    // The input's start and the shift are turned into stream ticks, so the whole sum stays in
    // whole numbers. At time base 1/90000 and 25 fps, stamp 1800 is exactly half a frame, and
    // AV_ROUND_NEAR_INF rounds it to frame 1.
    const int64_t start = av_rescale_q(input.startMicros(), AV_TIME_BASE_Q, stream->time_base);
    const int64_t shift = std::llround(m_input.shift / av_q2d(stream->time_base));
    return av_rescale_q_rnd(decoded->best_effort_timestamp + shift - start, stream->time_base,
                            av_inv_q(m_frameRate), AV_ROUND_NEAR_INF);
}

const AVFrame *PicturePath::shown() const {
    // Before the first advance, the newly taken picture also covers the frames before it.
    return m_input.shown ? m_input.shown.get() : m_input.next.get();
}

void PicturePath::advance() {
    // Leaves next empty until the following take.
    m_input.shown = std::move(m_input.next);
}

const AVFrame *PicturePath::last() const {
    // Black when the input showed no picture.
    return m_input.shown ? m_input.shown.get() : m_black.get();
}

}  // namespace asapi
