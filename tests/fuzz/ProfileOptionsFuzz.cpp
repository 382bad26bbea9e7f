// A profile file (profiles/Profile.h) loaded as the output settings load it, made into the
// output's options value (profiles/OutputOptions.h) and rendered into the joining's options.
// The input is the profile's bytes, then after NUL bytes what a person may type over the
// selected entries: the video bitrate, the audio bitrate, the sample rate, LAME's bitrate, and a
// manual width and height. Whatever the file holds, the encoder either refuses the rendered
// options or reads every number in them as the program does: the room a job needs and the rows'
// notes rest on the program's reading.
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "encoder/Options.h"
#include "profiles/OutputChecks.h"
#include "profiles/OutputOptions.h"
#include "profiles/Profile.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using profiles::OutputFields;
using profiles::OutputOptions;
using profiles::Section;

// The path is made once, on the first call, and every input then overwrites the same file.
const QString &profilePath() {
    static const QString path = fuzz::scratchFile(QStringLiteral("fuzz.bpf"));
    return path;
}

// The fields as the output settings hold them once the profile is loaded: each list at its
// selected entry, each box that takes typing showing that entry's caption.
OutputFields loadedFields(const profiles::ProfileContents &contents) {
    // The selected entry's index, where -1 means that nothing is selected.
    const auto index = [&](Section section) { return contents[section].index; };
    // With no selection the caption is empty; QStringList::value also gives an empty string for an
    // index past the list's end.
    const auto caption = [&](Section section) {
        const profiles::OptionList &list = contents[section];
        return list.index >= 0 ? list.captions.value(list.index) : QString();
    };
    OutputFields fields;
    fields.vcodec = index(Section::VideoCodec);
    fields.vbitrateEntry = index(Section::VideoBitrate);
    fields.vbitrate = caption(Section::VideoBitrate);
    fields.aspect = index(Section::Aspect);
    fields.videoSize = index(Section::VideoSize);
    fields.acodec = index(Section::AudioCodec);
    fields.acodecText = caption(Section::AudioCodec);
    fields.abitrate = caption(Section::AudioBitrate);
    fields.encodeTo = index(Section::Mp3Encode);
    fields.quality = index(Section::VbrQuality);
    fields.bitrateEntry = index(Section::AbrCbrBitrate);
    fields.bitrate = caption(Section::AbrCbrBitrate);
    fields.channels = index(Section::Channels);
    fields.srate = caption(Section::SampleRate);
    fields.frameRate = index(Section::FrameRate);
    return fields;
}

// Each argument is wrapped in brackets so that empty ones and ones with blanks stay visible; for
// example, {"-ovc", "lavc"} gives "[-ovc] [lavc] ".
std::string show(const QStringList &args) {
    std::string text;
    for (const QString &arg : args)
        text += "[" + arg.toStdString() + "] ";
    return text;
}

// Either the number or "none", so two optionals compare equal as text only when both are empty or
// both hold the same number.
template <typename T>
std::string show(const std::optional<T> &value) {
    return value ? std::to_string(*value) : std::string("none");
}

// The encoder's reading of the rendered options against the program's.
void checkEncoderAgrees(const OutputOptions &options, const QStringList &rendered) {
    // A fixed input and output come first so that the parser sees a whole command line; the
    // rendered options follow them.
    std::vector<std::string> args{"in.avi", "-o", "out.avi"};
    for (const QString &arg : rendered)
        args.push_back(arg.toStdString());
    const auto parsed = asapi::parseCommandLine(args);
    // The encoder may refuse the rendered options; only options it accepts must agree with the
    // program's.
    if (!parsed)
        return;
    const asapi::EncodeOptions &e = parsed.value();
    const std::string line = show(rendered);
    FUZZ_CHECK(e.copy == options.copy, line);
    // A copy has no codec, bitrate or frame to compare.
    if (options.copy)
        return;
    FUZZ_CHECK(QString::fromStdString(e.videoCodec) == options.videoCodec, line);
    // The two bitrates are compared as text, so one bitrate cannot be set while the other is
    // empty.
    FUZZ_CHECK(show(e.videoBitrate) == show(options.videoBitsPerSecond()),
               line + ": the encoder's video bitrate " + show(e.videoBitrate) + ", the program's " +
                   show(options.videoBitsPerSecond()));
    const std::optional<double> aspect = options.displayAspect();
    // The tolerance is relative to the program's aspect; for 16/9 (about 1.778) it allows about
    // 1.8e-9.
    FUZZ_CHECK(e.displayAspect.has_value() == aspect.has_value() &&
                   (!aspect || std::fabs(*e.displayAspect - *aspect) <= 1e-9 * *aspect),
               line + ": the encoder's aspect " + show(e.displayAspect) + ", the program's " +
                   show(aspect));
    FUZZ_CHECK(options.channelCount() == e.channels,
               line + ": the encoder's channels " + std::to_string(e.channels) +
                   ", the program's " + show(options.channelCount()));
    // The sample rate is compared only when the program sets one.
    if (const std::optional<int> rate = options.sampleRateHz())
        FUZZ_CHECK(*rate == e.sampleRate, line + ": the encoder's sample rate " +
                                              std::to_string(e.sampleRate) + ", the program's " +
                                              std::to_string(*rate));
    FUZZ_CHECK(e.width == options.frameSize.width() && e.height == options.frameSize.height(),
               line + ": the encoder's frame " + show(e.width) + "x" + show(e.height) +
                   ", the program's " + show(options.frameSize.width()) + "x" +
                   show(options.frameSize.height()));
    // The encoder's audio bitrate in bits per second, gathered per encoder: Lavc's own bitrate,
    // LAME's kbit times 1000 (128 gives 128000) unless the mode is VBR, and none for PCM.
    std::optional<qint64> audio;
    switch (options.audioEncoder) {
        case profiles::AudioEncoder::Lavc:
            FUZZ_CHECK(e.audioEncoder == asapi::AudioEncoder::Lavc, line);
            if (e.audioBitrate)
                audio = *e.audioBitrate;
            break;
        case profiles::AudioEncoder::Mp3Lame:
            FUZZ_CHECK(e.audioEncoder == asapi::AudioEncoder::Mp3Lame, line);
            if (e.lameMode != asapi::LameMode::Vbr)
                audio = qint64(e.lameBitrateKbit) * 1000;
            break;
        case profiles::AudioEncoder::Pcm:
            FUZZ_CHECK(e.audioEncoder == asapi::AudioEncoder::Pcm, line);
            break;
    }
    // For PCM and LAME's VBR mode the program must also give no audio bitrate.
    FUZZ_CHECK(audio == options.audioBitsPerSecond(), line + ": the encoder's audio bitrate " +
                                                          show(audio) + ", the program's " +
                                                          show(options.audioBitsPerSecond()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Part 0 holds the profile's bytes and parts 1 to 6 hold the typed texts, in the order given
    // above.
    const std::vector<std::string> parts = fuzz::splitAtNul(data, size);
    const QString &path = profilePath();
    {
        QFile file(path);
        const QByteArray bytes = QByteArray::fromStdString(parts[0]);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(bytes) == bytes.size(),
                   "cannot write the fuzz profile");
    }
    // Reading must succeed whatever the bytes are; a failure counts as a fault.
    const Result<profiles::ProfileContents> contents = profiles::ReadProfile(path);
    FUZZ_CHECK(contents, contents.error().toStdString());
    // Each list keeps at most kMaxItems captions, and its index runs from -1 up to one less than
    // the caption count.
    for (const profiles::OptionList &list : contents->lists)
        FUZZ_CHECK(list.captions.size() <= profiles::kMaxItems && list.index >= -1 &&
                       list.index < list.captions.size(),
                   std::to_string(list.index) + " of " + std::to_string(list.captions.size()));

    OutputFields fields = loadedFields(*contents);
    // A part that is present replaces the box's loaded caption; a missing part leaves the caption
    // as loaded.
    const auto typed = [&](size_t i, QString &box) {
        if (i < parts.size())
            box = QString::fromStdString(parts[i]);
    };
    typed(1, fields.vbitrate);
    typed(2, fields.abitrate);
    typed(3, fields.srate);
    typed(4, fields.bitrate);
    // A sixth part switches the frame to a manual size, with width from part 5 and height from
    // part 6 when present.
    if (parts.size() > 5) {
        fields.selectSize = false;
        fields.manualSize = true;
        typed(5, fields.width);
        typed(6, fields.height);
    }
    // The check's verdict is thrown away; the check runs only so that it meets every input's
    // fields.
    const bool autoBitrate = profiles::IsAutoBitrate(fields, path);
    (void)profiles::CheckOutputFields(fields, autoBitrate);

    const OutputOptions options = profiles::BuildOutputOptions(fields, path);
    // The options are resolved once without a first video and once with a 1280x720 first video at
    // 30000/1001 frames per second.
    const std::optional<profiles::FirstVideo> firstVideos[] = {
        std::nullopt, profiles::FirstVideo{1280, 720, QStringLiteral("30000/1001")}};
    for (const auto &first : firstVideos) {
        const OutputOptions resolved = profiles::ResolveChoices(options, first);
        const QStringList rendered = profiles::RenderOutputOptions(resolved);
        // Copy options always render as 4 arguments, and all other options as 14.
        FUZZ_CHECK(rendered.size() == (resolved.copy ? 4 : 14), show(rendered));
        (void)resolved.framesPerSecond();
        checkEncoderAgrees(resolved, rendered);
    }
    return 0;
}
