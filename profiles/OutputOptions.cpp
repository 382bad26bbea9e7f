#include "profiles/OutputOptions.h"

#include "encoder/OptionRules.h"
#include "profiles/Profile.h"

#include <algorithm>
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

// kbit/s in bit/s, none where that is beyond what the encoder can read.
std::optional<qint64> inBits(const std::optional<qint64> &kbit) {
    return kbit && *kbit <= asapi::rules::kMostKbit
               ? std::optional(asapi::rules::kbitToBitsPerSecond(*kbit))
               : std::nullopt;
}

// Digits alone, at least one: no sign, no blank.
bool isDigits(const QString &text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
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

bool IsAutoBitrate(const OutputFields &fields, const QString &profilePath) {
    return ReadProfileValue(profilePath, Section::VideoBitrate, fields.vbitrateEntry, QString()) ==
               kAutoBitrate &&
           fields.vbitrate ==
               ReadProfileCaption(profilePath, Section::VideoBitrate, fields.vbitrateEntry);
}

std::optional<int> FrameSize::width() const {
    return side(text, 0);
}

std::optional<int> FrameSize::height() const {
    return side(text, 1);
}

std::optional<qint64> OutputOptions::videoBitsPerSecond() const {
    return inBits(positiveNumber(videoBitrate));
}

std::optional<double> OutputOptions::framesPerSecond() const {
    const qsizetype slash = frameRate.indexOf(u'/');
    if (slash < 0)
        return positiveDecimal(frameRate);
    const std::optional<qint64> num = positiveNumber(frameRate.left(slash));
    const std::optional<qint64> den = positiveNumber(frameRate.mid(slash + 1));
    return num && den ? std::optional(double(*num) / double(*den)) : std::nullopt;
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
    return inBits(kbit);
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
    // As the encoder reads it: a ratio past the largest double is no aspect.
    return w && h && std::isfinite(*w / *h) ? std::optional(*w / *h) : std::nullopt;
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

QString CopyOutputType(const QString &container,
                       const QString &containerProfile,
                       const QString &fileName) {
    const QString format = container.trimmed();
    if (format.isEmpty()) {
        const QString ext = fileName.mid(fileName.lastIndexOf(u'.') + 1).toLower();
        if (ext == QLatin1String("mp4") || ext == QLatin1String("m4v") ||
            ext == QLatin1String("3gp") || ext == QLatin1String("3g2"))
            return QStringLiteral("mp4");
        if (ext == QLatin1String("mov") || ext == QLatin1String("qt"))
            return QStringLiteral("mov");
        if (ext == QLatin1String("webm"))
            return QStringLiteral("webm");
        return QStringLiteral("mkv");
    }
    if (format.compare(QLatin1String("MPEG-4"), Qt::CaseInsensitive) == 0)
        return containerProfile.contains(QLatin1String("QuickTime"), Qt::CaseInsensitive)
                   ? QStringLiteral("mov")
                   : QStringLiteral("mp4");
    if (format.compare(QLatin1String("WebM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("webm");
    return QStringLiteral("mkv");
}

OutputOptions BuildOutputOptions(const OutputFields &fields, const QString &profilePath) {
    const auto value = [&](Section section, int entry, const char *defaultValue) {
        return ReadProfileValue(profilePath, section, entry, QLatin1String(defaultValue));
    };

    OutputOptions options;
    options.videoCodec = value(Section::VideoCodec, fields.vcodec, "mpeg4");
    options.videoBitrate = IsAutoBitrate(fields, profilePath) ? kAutoBitrate : fields.vbitrate;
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
    options.frameRate = value(Section::FrameRate, fields.frameRate, "30");
    options.copy = IsCopyType(ReadProfileType(profilePath));
    return options;
}

namespace {

// Bits per pixel that each codec needs at 1920x1080 for a picture that looks as good as its
// source on a screen: H.264 about 12 Mbit/s at 60 frames a second; VP9 does with about a third
// less; the older codecs need half as much again.
double bitsPerPixel(const QString &videoCodec) {
    if (videoCodec == QLatin1String("h264"))
        return 0.1;
    if (videoCodec == QLatin1String("vp9"))
        return 0.07;
    return 0.15;
}

// Smaller frames need a few more bits per pixel: the bits per pixel grow by the pixels' ratio to
// 1920x1080 to this power, so that 640x480 at 30 gets about 1.2 Mbit/s in H.264.
constexpr double kSmallFrameExponent = 0.15;
constexpr double kFullHdPixels = 1920.0 * 1080.0;
// The largest bitrate the lists offer.
constexpr int kMaxAutoKbit = 40000;

QString sourceSize(const std::optional<FirstVideo> &first) {
    if (!first || first->width <= 0 || first->height <= 0)
        return QStringLiteral("640:480");
    return QStringLiteral("%1:%2").arg(first->width).arg(first->height);
}

}  // namespace

int AutoVideoBitrateKbit(const QString &videoCodec, int width, int height, double framesPerSecond) {
    const double pixels = double(width) * height;
    if (pixels <= 0 || framesPerSecond <= 0)
        return 0;
    const double bits = bitsPerPixel(videoCodec) * pixels * framesPerSecond *
                        std::pow(kFullHdPixels / pixels, kSmallFrameExponent);
    return std::clamp(int(std::lround(bits / 1000)), 1, kMaxAutoKbit);
}

OutputOptions ResolveChoices(OutputOptions options, const std::optional<FirstVideo> &first) {
    if (options.copy)
        return options;
    if (options.frameSize.text == kFromFirstVideo)
        options.frameSize.text = sourceSize(first);
    if (options.conversionSize.text == kFromFirstVideo)
        options.conversionSize.text = sourceSize(first);
    if (options.frameRate == kFromFirstVideo)
        options.frameRate =
            first && !first->frameRate.isEmpty() ? first->frameRate : kClassicFrameRate;
    if (options.videoBitrate == kAutoBitrate) {
        const std::optional<int> width = options.frameSize.width();
        const std::optional<int> height = options.frameSize.height();
        const std::optional<double> rate = options.framesPerSecond();
        // A size with an open side follows the first video in the encoder; so does the bitrate.
        const int kbit =
            AutoVideoBitrateKbit(options.videoCodec, width.value_or(first ? first->width : 640),
                                 height.value_or(first ? first->height : 480), rate.value_or(30));
        options.videoBitrate = QString::number(kbit);
    }
    return options;
}

QStringList RenderOutputOptions(const OutputOptions &options) {
    if (options.copy)
        return {QStringLiteral("-ovc"), QStringLiteral("copy"), QStringLiteral("-oac"),
                QStringLiteral("copy")};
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

    // The dialog's kbit/s above 16000 reach the encoder in bit/s, as it reads them, however many
    // digits they have: left in kbit/s, the encoder would take them for bit/s. Past what bit/s in
    // 64 bits can carry they become digits that the encoder refuses, as the program reads no
    // bitrate there either.
    QString videoBitrate = options.videoBitrate;
    if (isDigits(videoBitrate)) {
        bool fits = false;
        const qulonglong kbit = videoBitrate.toULongLong(&fits);
        if (!fits || kbit > qulonglong(asapi::rules::kVideoKbitLimit))
            videoBitrate = fits && kbit <= qulonglong(asapi::rules::kMostKbit)
                               ? QString::number(asapi::rules::kbitToVbitrate(qint64(kbit)))
                               : videoBitrate + QStringLiteral("000");
    }
    const QString videoOptions = QStringLiteral("vcodec=") + options.videoCodec +
                                 QStringLiteral(":vbitrate=") + videoBitrate +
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
