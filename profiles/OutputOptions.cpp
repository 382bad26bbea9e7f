#include "profiles/OutputOptions.h"

#include "profiles/Profile.h"

#include <limits>

namespace profiles {

namespace {

const QString kMp3 = QStringLiteral("MP3");
const QString kPcm = QStringLiteral("PCM");
const QString kMp2 = QStringLiteral("MP2");
const QString kVbr = QStringLiteral("vbr");
constexpr int kMp2MaxBitrate = 128;

}  // namespace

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

QStringList BuildOutputOptions(const OutputFields &fields, const QString &profilePath) {
    const auto value = [&](Section section, int entry, const char *defaultValue) {
        return ReadProfileValue(profilePath, section, entry, QLatin1String(defaultValue));
    };

    const QString videoCodec = value(Section::VideoCodec, fields.vcodec, "mpeg4");
    // The first aspect entry means "automatic": its value key is never read.
    const bool autoAspect = fields.aspect == 0;
    const QString aspect = autoAspect ? QString() : value(Section::Aspect, fields.aspect, "16:9");
    const QString audioCodec = value(Section::AudioCodec, fields.acodec, "ac3");

    QString audioBitrate = fields.abitrate;
    // MP2 encoders take no more than 128 kbit/s. A text that is no whole number (the dialog
    // was closed by its title bar) goes through as it is, for the encoder to refuse.
    if (fields.acodecText == kMp2) {
        const std::optional<int> bitrate = ReadWholeNumber(audioBitrate);
        if (bitrate && *bitrate > kMp2MaxBitrate)
            audioBitrate = QString::number(kMp2MaxBitrate);
    }

    const QString channels = value(Section::Channels, fields.channels, "2");
    const QString mode = value(Section::Mp3Encode, fields.encodeTo, "vbr");
    const bool vbrMode = mode == kVbr;
    const QString quality = vbrMode ? value(Section::VbrQuality, fields.quality, "6") : QString();
    const QString mp3Bitrate =
        vbrMode ? QString() : value(Section::AbrCbrBitrate, fields.bitrateEntry, "224");
    const QString frameSize = fields.selectSize
                                  ? value(Section::VideoSize, fields.videoSize, "640:480")
                                  : fields.width + u':' + fields.height;

    QString audioEncoder;
    QString audioSwitch;
    QString audioOptions;
    if (fields.acodecText == kMp3) {
        audioEncoder = QStringLiteral("mp3lame");
        audioSwitch = QStringLiteral("-lameopts");
        audioOptions = vbrMode ? QStringLiteral("vbr=2:q=") + quality
                               : mode + QStringLiteral(":br=") + mp3Bitrate;
    } else if (fields.acodecText == kPcm) {
        audioEncoder = QStringLiteral("pcm");
    } else {
        audioEncoder = QStringLiteral("lavc");
        audioSwitch = QStringLiteral("-lavcopts");
        audioOptions =
            QStringLiteral("acodec=") + audioCodec + QStringLiteral(":abitrate=") + audioBitrate;
    }

    const QString videoOptions =
        QStringLiteral("vcodec=") + videoCodec + QStringLiteral(":vbitrate=") + fields.vbitrate +
        QStringLiteral(":mbd=2:") +
        (autoAspect ? QStringLiteral("autoaspect") : QStringLiteral("aspect=") + aspect);

    return {QStringLiteral("-ovc"),
            QStringLiteral("lavc"),
            QStringLiteral("-lavcopts"),
            videoOptions,
            QStringLiteral("-oac"),
            audioEncoder,
            audioSwitch,
            audioOptions,
            QStringLiteral("-channels"),
            channels,
            QStringLiteral("-vf"),
            QStringLiteral("scale=") + frameSize,
            QStringLiteral("-srate"),
            fields.srate};
}

QString GetFrameSize(const OutputFields &fields, const QString &profilePath) {
    if (fields.selectSize)
        return ReadProfileValue(profilePath, Section::VideoSize, fields.videoSize,
                                QStringLiteral("224"));
    return fields.width + u':' + fields.height;
}

}  // namespace profiles
