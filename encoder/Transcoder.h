// Decodes the inputs in order onto one timeline and writes them as one output file.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Formats.h"
#include "encoder/Input.h"
#include "encoder/Loudness.h"
#include "encoder/Options.h"
#include "encoder/Output.h"
#include "encoder/PicturePath.h"
#include "encoder/Placement.h"
#include "encoder/Progress.h"
#include "encoder/SoundPath.h"
#include "encoder/SoundPlacement.h"

namespace asapi {

// Set by a signal handler; the run stops at the next frame and deletes its output.
extern volatile std::sig_atomic_t g_stopRequested;

// How long an input is on the output timeline, from where its pictures and its sound end (-1 for
// a stream that it lacks).
double contentLength(double videoEnd, double audioEnd, double audioFrameSeconds, double fps);

// Where each input starts on the output timeline as the inputs' first look tells, in frames, each
// input rounded to whole frames; one more entry for where the last one ends.
std::vector<int64_t> plannedJoints(const std::vector<InputInfo> &inputs, AVRational frameRate);

// The whole output's length in seconds as the inputs' first look tells; for the progress shown.
double timelineSeconds(const std::vector<InputInfo> &inputs, AVRational frameRate);

// Opens an input by its name; the file system's by default.
using InputOpener = std::function<Expected<InputFile>(const std::string &path)>;
inline Expected<InputFile> openInputFile(const std::string &path) {
    return InputFile::open(path);
}

class Transcoder {
public:
    Transcoder(const EncodeOptions &options,
               ProgressPrinter &progress,
               InputOpener opener = openInputFile);

    // Writes the whole output, or leaves no output file behind.
    Status run();

private:
    Status prepare();
    Status prepareChapters();
    // With -evenloudness: what each input's sound measures, from what an intermediate recorded
    // or from a first look, and the gain that each gets.
    Status chooseGains();
    // The first look: decodes only the input's sound and measures it as the output will mix it.
    Expected<Loudness> measureInput(const std::string &path);
    Status takeMeasured(InputFile &input, AVFrame *decoded);
    Status transcodeAll();
    Status transcodeInput(InputFile &input, double gain);
    Status decodeVideo(InputFile &input, const AVPacket *packet);
    Status decodeAudio(InputFile &input, const AVPacket *packet);
    Status decode(InputFile &input,
                  AVCodecContext *decoder,
                  const AVPacket *packet,
                  Status (Transcoder::*take)(InputFile &, AVFrame *));
    Status takePicture(InputFile &input, AVFrame *decoded);
    Status takeSound(InputFile &input, AVFrame *decoded);
    Status endInput(InputFile &input);

    Status emitVideoUntil(int64_t localFrames, const AVFrame *picture);
    Status reportProgress(bool force);

    double seconds(int64_t frames) const;

    const EncodeOptions &m_options;
    ProgressPrinter &m_progress;
    InputOpener m_opener;
    std::vector<InputInfo> m_inputs;
    double m_totalSeconds = 0;
    OutputFormats m_formats;
    PictureFormat m_picture;
    OutputFile m_output;

    PicturePath m_pictures;
    SoundPath m_sound{m_output};
    // Each input's sound is multiplied by its gain; none: all by 1.
    std::vector<double> m_gains;
    // An intermediate's loudness, measured as its sound goes in.
    std::optional<LoudnessMeter> m_meter;
    SoundMeasure *m_firstLook = nullptr;
    int64_t m_framesWritten = 0;
    int64_t m_firstFrame = 0;       // of the input being read
    std::vector<int64_t> m_joints;  // the first frame of each input read so far
    AVFrameUPtr m_decoded = makeAVFrame();
    AVPacketUPtr m_packet = makeAVPacket();
};

}  // namespace asapi
