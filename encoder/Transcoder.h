// Decodes the inputs in order onto one timeline and writes them as one output file.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"
#include "encoder/Formats.h"
#include "encoder/Input.h"
#include "encoder/LoudnessMeter.h"
#include "encoder/Options.h"
#include "encoder/Output.h"
#include "encoder/PictureFade.h"
#include "encoder/PicturePath.h"
#include "encoder/Placement.h"
#include "encoder/Progress.h"
#include "encoder/SoundPath.h"
#include "encoder/SoundPlacement.h"
#include "encoder/Timeline.h"

namespace asapi {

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
    Status transcodeAll();
    Status transcodeInput(InputFile &input, const Trim &trim, double gain);
    Status takePicture(InputFile &input, AVFrame *decoded);
    Status takeSound(InputFile &input, AVFrame *decoded);
    // Whether a decoded piece lies outside the span that the input's cut keeps.
    bool outsideSpan(const InputFile &input, int stream, const AVFrame *decoded) const;
    const Trim &trimOf(size_t input) const;
    Status endInput(InputFile &input);

    Status emitVideoUntil(int64_t localFrames, const AVFrame *picture);
    // A picture of the output on its way to the encoder, through the fader with -fadejoints.
    Status writePicture(AVFrameUPtr picture);
    Status reportProgress(bool force);

    std::vector<StreamEnds> plannedEnds() const;

    const EncodeOptions &m_options;
    ProgressPrinter &m_progress;
    InputOpener m_opener;
    std::vector<InputInfo> m_inputs;
    double m_totalSeconds = 0;
    OutputFormats m_formats;
    PictureFormat m_picture;
    OutputFile m_output;

    PicturePath m_pictures;
    // With -fadejoints and inputs to join.
    std::optional<PictureFader> m_fader;
    SoundPath m_sound{m_output};
    // Each input's sound is multiplied by its gain; none: all by 1.
    std::vector<double> m_gains;
    // An intermediate's loudness, measured as its sound goes in.
    std::optional<LoudnessMeter> m_meter;
    int64_t m_framesWritten = 0;
    int64_t m_firstFrame = 0;       // of the input being read
    Trim m_trim;                    // of the input being read
    std::vector<int64_t> m_joints;  // the first frame of each input read so far
};

}  // namespace asapi
