#include "profiles/OutputOptions.h"

#include "encoder/OptionRules.h"
#include "profiles/Profile.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace profiles {

namespace {

const QString kMp3 = QStringLiteral("MP3");
const QString kPcm = QStringLiteral("PCM");
const QString kMp2 = QStringLiteral("MP2");
constexpr int kMp2MaxBitrate = 128;

std::optional<qint64> positiveNumber(const QString &text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 ? std::optional(value) : std::nullopt;
}

std::optional<double> positiveDecimal(QStringView text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? std::optional(value) : std::nullopt;
}

std::optional<int> positiveInt(const QString &text) {
    const std::optional<qint64> value = positiveNumber(text);
    if (!value || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

// The sides of "width:height"; more than two is no frame size.
std::optional<int> side(const QString &text, int index) {
    const QStringList sides = text.split(u':');
    if (sides.size() > 2)
        return std::nullopt;
    return positiveInt(sides.value(index));
}

}  // namespace

bool IsVbrMode(const QString &modeValue) {
    return modeValue == QLatin1String("vbr");
}

QString Mp3ModeValue(const QString &profilePath, int entry) {
    return ReadProfileValue(profilePath, Section::Mp3Encode, entry, QStringLiteral("vbr"));
}

std::optional<int> FrameSize::width() const {
    return side(text, 0);
}

std::optional<int> FrameSize::height() const {
    return side(text, 1);
}

std::optional<qint64> OutputOptions::videoBitsPerSecond() const {
    const std::optional<qint64> rate = positiveNumber(videoBitrate);
    return rate ? std::optional(asapi::rules::videoBitsPerSecond(*rate)) : std::nullopt;
}

std::optional<qint64> OutputOptions::audioBitsPerSecond() const {
    std::optional<qint64> kbit;
    switch (audioEncoder) {
        case AudioEncoder::Lavc:
            kbit = positiveNumber(audioBitrate);
            break;
        case AudioEncoder::Mp3Lame:
            // Every mode word but the VBR value takes LAME's bitrate, whatever its letter case.
            if (!mp3Vbr())
                kbit = positiveNumber(mp3Bitrate);
            break;
        case AudioEncoder::Pcm:
            break;
    }
    return kbit ? std::optional(asapi::rules::kbitToBitsPerSecond(*kbit)) : std::nullopt;
}

std::optional<double> OutputOptions::displayAspect() const {
    if (!aspect)
        return std::nullopt;
    const QStringView text(*aspect);
    const std::size_t split = asapi::rules::aspectSplit(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
    if (split == std::u16string_view::npos)
        return positiveDecimal(text);
    const std::optional<double> w = positiveDecimal(text.first(qsizetype(split)));
    const std::optional<double> h = positiveDecimal(text.sliced(qsizetype(split) + 1));
    return w && h ? std::optional(*w / *h) : std::nullopt;
}

std::optional<int> OutputOptions::sampleRateHz() const {
    return positiveInt(sampleRate);
}

std::optional<int> OutputOptions::channelCount() const {
    return positiveInt(channels);
}

std::optional<int> ReadWholeNumber(const QString &text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

OutputOptions BuildOutputOptions(const OutputFields &fields, const QString &profilePath) {
    const auto value = [&](Section section, int entry, const char *defaultValue) {
        return ReadProfileValue(profilePath, section, entry, QLatin1String(defaultValue));
    };

    OutputOptions options;
    options.videoCodec = value(Section::VideoCodec, fields.vcodec, "mpeg4");
    options.videoBitrate = fields.vbitrate;
    // The first aspect entry means "automatic": its value key is never read.
    if (fields.aspect != 0)
        options.aspect = value(Section::Aspect, fields.aspect, "16:9");

    if (fields.acodecText == kMp3)
        options.audioEncoder = AudioEncoder::Mp3Lame;
    else if (fields.acodecText == kPcm)
        options.audioEncoder = AudioEncoder::Pcm;
    else
        options.audioEncoder = AudioEncoder::Lavc;
    options.audioCodec = value(Section::AudioCodec, fields.acodec, "ac3");
    options.audioBitrate = fields.abitrate;
    // MP2 encoders take no more than 128 kbit/s. A text that is no whole number (the dialog
    // was closed by its title bar) goes through as it is, for the encoder to refuse.
    if (fields.acodecText == kMp2) {
        const std::optional<int> bitrate = ReadWholeNumber(options.audioBitrate);
        if (bitrate && *bitrate > kMp2MaxBitrate)
            options.audioBitrate = QString::number(kMp2MaxBitrate);
    }

    options.channels = value(Section::Channels, fields.channels, "2");
    options.mp3Mode = Mp3ModeValue(profilePath, fields.encodeTo);
    if (options.mp3Vbr())
        options.mp3Quality = value(Section::VbrQuality, fields.quality, "6");
    else
        options.mp3Bitrate = value(Section::AbrCbrBitrate, fields.bitrateEntry, "224");

    // The joining and the conversions fall back on sizes of their own when the selected entry
    // has no value key.
    const QString manual = fields.width + u':' + fields.height;
    options.frameSize.text =
        fields.selectSize ? value(Section::VideoSize, fields.videoSize, "640:480") : manual;
    options.conversionSize.text =
        fields.selectSize ? value(Section::VideoSize, fields.videoSize, "224") : manual;
    options.sampleRate = fields.srate;
    return options;
}

QStringList RenderOutputOptions(const OutputOptions &options) {
    QString audioEncoder;
    QString audioSwitch;
    QString audioOptions;
    switch (options.audioEncoder) {
        case AudioEncoder::Mp3Lame:
            audioEncoder = QStringLiteral("mp3lame");
            audioSwitch = QStringLiteral("-lameopts");
            audioOptions = options.mp3Vbr()
                               ? QStringLiteral("vbr=2:q=") + options.mp3Quality
                               : options.mp3Mode + QStringLiteral(":br=") + options.mp3Bitrate;
            break;
        case AudioEncoder::Pcm:
            audioEncoder = QStringLiteral("pcm");
            break;
        case AudioEncoder::Lavc:
            audioEncoder = QStringLiteral("lavc");
            audioSwitch = QStringLiteral("-lavcopts");
            audioOptions = QStringLiteral("acodec=") + options.audioCodec +
                           QStringLiteral(":abitrate=") + options.audioBitrate;
            break;
    }

    const QString videoOptions = QStringLiteral("vcodec=") + options.videoCodec +
                                 QStringLiteral(":vbitrate=") + options.videoBitrate +
                                 QStringLiteral(":mbd=2:") +
                                 (options.aspect ? QStringLiteral("aspect=") + *options.aspect
                                                 : QStringLiteral("autoaspect"));

    return {QStringLiteral("-ovc"),
            QStringLiteral("lavc"),
            QStringLiteral("-lavcopts"),
            videoOptions,
            QStringLiteral("-oac"),
            audioEncoder,
            audioSwitch,
            audioOptions,
            QStringLiteral("-channels"),
            options.channels,
            QStringLiteral("-vf"),
            QStringLiteral("scale=") + options.frameSize.text,
            QStringLiteral("-srate"),
            options.sampleRate};
}

}  // namespace profiles
