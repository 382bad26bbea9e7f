/*
 * Checks whether clips can be joined without re-encoding by comparing each clip's probed streams
 * with the first clip's, property by property, and turning every mismatch into one translated line
 * with this clip's value, the first clip's value and the first clip's file name. CopyDifferences
 * first requires both clips to list the same kinds of stream in the same order. It then pairs the
 * streams by position and gives each pair to compareVideo, compareAudio or a codec comparison,
 * which gather lines through one Differences object per stream. CheckCopy stops at the first later
 * row that yields any line, and CopyNote turns the same lines into a row's note.
 */
#include "tasks/CopyCheck.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <utility>

namespace {

using Kind = ProbeStream::Kind;

// The switch covers the three kinds; the empty return after it is reached only by a value outside
// them.
QString kindName(Kind kind) {
    switch (kind) {
        case Kind::Video:
            return QCoreApplication::translate("CopyCheck", "video");
        case Kind::Audio:
            return QCoreApplication::translate("CopyCheck", "audio");
        case Kind::Text:
            return QCoreApplication::translate("CopyCheck", "subtitles");
    }
    return {};
}

// The kinds in stream order, such as "video, audio, audio"; a clip without streams reads as the
// translated "none", so two such clips match here.
QString streamsText(const std::vector<ProbeStream> &streams) {
    QStringList kinds;
    for (const ProbeStream &stream : streams)
        kinds << kindName(stream.kind);
    return kinds.isEmpty() ? QCoreApplication::translate("CopyCheck", "none")
                           : kinds.join(QStringLiteral(", "));
}

QString orUnspecified(const QString &text) {
    return text.isEmpty() ? QCoreApplication::translate("CopyCheck", "unspecified") : text;
}

// Empty parts are dropped, so no separator is doubled or left dangling: {"YUV", "4:2:0"} with " "
// gives "YUV 4:2:0", {"", "4:2:0"} gives "4:2:0", and all empty gives an empty text.
QString joined(std::initializer_list<QString> parts, const QString &separator) {
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present << part;
    }
    return present.join(separator);
}

// "High@L4.1", "Main 10@L5.1@High": the profile before the first "@", the level (and the tier)
// after it, where the library does not name the level apart.
QString profileOf(const ProbeStream &stream) {
    // Without any "@" the whole text is the profile: "High" stays "High".
    return stream.formatProfile.section(u'@', 0, 0);
}

QString levelOf(const ProbeStream &stream) {
    if (!stream.formatLevel.isEmpty())
        return stream.formatLevel;
    QStringList rest = stream.formatProfile.split(u'@').mid(1);
    if (!rest.isEmpty() && rest.first().startsWith(u'L'))
        rest.first().remove(0, 1);
    return rest.join(u' ');
}

// Empty only when both sides are missing; a single missing side gives "x720" or "1280x", so the
// difference still shows.
QString sizeOf(const ProbeStream &stream) {
    if (stream.width.isEmpty() && stream.height.isEmpty())
        return {};
    return stream.width + u'x' + stream.height;
}

// Pixels that do not say their shape are square, as the encoder takes them.
QString aspectOf(const ProbeStream &stream) {
    return stream.pixelAspect.isEmpty() ? QStringLiteral("1.000") : stream.pixelAspect;
}

// Whole degrees; none given is no turn.
QString rotationOf(const ProbeStream &stream) {
    // A text that is not a number counts as 0 degrees, and 89.6 rounds to 90, so "90" and "90.000"
    // compare as equal.
    bool ok = false;
    const double degrees = stream.rotation.toDouble(&ok);
    return QString::number(ok ? std::lround(degrees) : 0);
}

// Space, chroma and depth "YUV", "4:2:0", "8" give "YUV 4:2:0, 8 bits"; without a bit depth the
// result is "YUV 4:2:0".
QString pixelFormatOf(const ProbeStream &stream) {
    return joined({joined({stream.colourSpace, stream.chroma}, QStringLiteral(" ")),
                   stream.bitDepth.isEmpty()
                       ? QString()
                       : QCoreApplication::translate("CopyCheck", "%1 bits").arg(stream.bitDepth)},
                  QStringLiteral(", "));
}

// Pictures that do not say their range are in the limited one, as video codecs take them.
QString rangeOf(const ProbeStream &stream) {
    return stream.range.isEmpty() ? QStringLiteral("Limited") : stream.range;
}

QString fieldOrderOf(const ProbeStream &stream) {
    return joined({stream.scanType, stream.scanOrder}, QStringLiteral(" "));
}

// A decimal without trailing zeros: 25, 29.97, 23.976.
QString plain(double value) {
    // Three decimals, then trailing zeros and a bare point are cut: 25.000 gives "25", 29.970
    // gives "29.97", 23.976 stays as it is.
    static const QRegularExpression zeros(QStringLiteral("\\.?0+$"));
    return QString::number(value, 'f', 3).remove(zeros);
}

// One stream's frame rate: an exact fraction when the probe gave one, and always the text shown in
// the difference line.
struct Rate {
    qint64 num = 0;
    qint64 den = 0;  // 0: no exact fraction, only the text
    QString text;
};

// A variable rate wins over any numbers. A positive fraction comes next, and 30000/1001 shows as
// "29.97". Then comes a positive decimal rate, shown plain, and last the raw text, which may be
// empty, with den left at 0.
Rate rateOf(const ProbeStream &stream) {
    if (stream.frameRateMode.compare(QLatin1String("VFR"), Qt::CaseInsensitive) == 0)
        return {0, 0, QCoreApplication::translate("CopyCheck", "variable")};
    bool numOk = false;
    bool denOk = false;
    const qint64 num = stream.frameRateNum.toLongLong(&numOk);
    const qint64 den = stream.frameRateDen.toLongLong(&denOk);
    if (numOk && denOk && num > 0 && den > 0)
        return {num, den, den == 1 ? QString::number(num) : plain(double(num) / double(den))};
    bool ok = false;
    const double rate = stream.frameRate.toDouble(&ok);
    return {0, 0, ok && rate > 0 ? plain(rate) : stream.frameRate};
}

// Cross-multiplying compares fractions exactly, so 30000/1001 and 60000/2002 match. When either
// side has no fraction, only the texts compare: 25/1 ("25") matches a decimal "25.000" ("25"), and
// "variable" matches only another variable rate.
bool sameRate(const Rate &a, const Rate &b) {
    if (a.den > 0 && b.den > 0)
        return a.num * b.den == b.num * a.den;
    return a.text == b.text;
}

// Gathers the difference lines of one stream pair; each line starts with the prefix that names the
// stream and ends with the first clip's name.
class Differences {
public:
    Differences(QString firstName, QString prefix)
        : m_firstName(std::move(firstName)), m_prefix(std::move(prefix)) {}

    // property: what leads the values where they alone do not say what they are, marked for the
    // translations in context "CopyCheck"; null when they do.
    void compare(const char *property, const QString &mine, const QString &theirs) {
        // Records a line only when the texts differ exactly; differ records one unconditionally,
        // for values whose equality is judged some other way.
        if (mine != theirs)
            differ(property, mine, theirs);
    }
    void differ(const char *property, const QString &mine, const QString &theirs) {
        // QT_TRANSLATE_NOOP only marks the property words, so they are translated here, at run
        // time, in the same context. An empty value on either side reads as "unspecified".
        if (property) {
            //: "codec HEVC against AVC of first.mp4": what differs, this clip's value, the first
            //: clip's value, the first clip's name
            m_list << m_prefix + QCoreApplication::translate("CopyCheck", "%1 %2 against %3 of %4")
                                     .arg(QCoreApplication::translate("CopyCheck", property),
                                          orUnspecified(mine), orUnspecified(theirs), m_firstName);
        } else {
            //: "1280x720 against 1920x1080 of first.mp4": values that say what they are
            m_list << m_prefix + QCoreApplication::translate("CopyCheck", "%1 against %2 of %3")
                                     .arg(orUnspecified(mine), orUnspecified(theirs), m_firstName);
        }
    }
    QStringList list() const { return m_list; }

private:
    QString m_firstName;
    QString m_prefix;
    QStringList m_list;
};

// The lines come in the order of these calls: codec first, frame rate last.
void compareVideo(Differences &d, const ProbeStream &mine, const ProbeStream &first) {
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "codec"), mine.format, first.format);
    // Another codec's profile and level say nothing more.
    if (mine.format == first.format) {
        d.compare(QT_TRANSLATE_NOOP("CopyCheck", "profile"), profileOf(mine), profileOf(first));
        d.compare(QT_TRANSLATE_NOOP("CopyCheck", "level"), levelOf(mine), levelOf(first));
    }
    // No property word: a size such as "1280x720" says what it is.
    d.compare(nullptr, sizeOf(mine), sizeOf(first));
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "sample aspect"), aspectOf(mine), aspectOf(first));
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "rotation"), rotationOf(mine), rotationOf(first));
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "pixel format"), pixelFormatOf(mine),
              pixelFormatOf(first));
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "colour primaries"), mine.primaries, first.primaries);
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "transfer"), mine.transfer, first.transfer);
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "matrix"), mine.matrix, first.matrix);
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "colour range"), rangeOf(mine), rangeOf(first));
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "field order"), fieldOrderOf(mine),
              fieldOrderOf(first));
    // The rates go through sameRate rather than compare: 2997/100 and 30000/1001 both show
    // "29.97", but their fractions differ, so they are still reported.
    const Rate rate = rateOf(mine);
    const Rate firstRate = rateOf(first);
    if (!sameRate(rate, firstRate))
        d.differ(QT_TRANSLATE_NOOP("CopyCheck", "frame rate"), rate.text, firstRate.text);
}

// The codec as the encoder names it: "AAC", "Opus", and for MPEG audio its layer, "MPEG Audio
// Layer 3"; the profile ("HE-AAC", "LC") apart.
QString audioCodecOf(const ProbeStream &stream) {
    // Format "MPEG Audio" with profile "Layer 3" gives "MPEG Audio Layer 3", so a change of layer
    // reads as a change of codec.
    if (stream.format == QLatin1String("MPEG Audio"))
        return joined({stream.format, stream.formatProfile}, QStringLiteral(" "));
    return stream.format;
}

// For MPEG audio the profile is already part of the codec name, so it is not compared a second
// time.
QString audioProfileOf(const ProbeStream &stream) {
    if (stream.format == QLatin1String("MPEG Audio"))
        return {};
    return joined({stream.formatProfile, stream.formatFeatures}, QStringLiteral(" "));
}

void compareAudio(Differences &d, const ProbeStream &mine, const ProbeStream &first) {
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "codec"), audioCodecOf(mine), audioCodecOf(first));
    // Computed once, because the profile and the channel layout are both compared only for the
    // same codec.
    const bool sameCodec = audioCodecOf(mine) == audioCodecOf(first);
    // Another codec's profile and layout say nothing more.
    if (sameCodec)
        d.compare(QT_TRANSLATE_NOOP("CopyCheck", "profile"), audioProfileOf(mine),
                  audioProfileOf(first));
    // "48000" becomes "48000 Hz", so the line needs no property word; an empty rate stays empty so
    // that it reads as "unspecified".
    const auto hertz = [](const QString &rate) {
        return rate.isEmpty() ? rate : rate + QStringLiteral(" Hz");
    };
    d.compare(nullptr, hertz(mine.samplingRate), hertz(first.samplingRate));
    d.compare(QT_TRANSLATE_NOOP("CopyCheck", "channels"), mine.channels, first.channels);
    // Another count of channels has another layout anyway.
    if (sameCodec && mine.channels == first.channels)
        d.compare(QT_TRANSLATE_NOOP("CopyCheck", "channel layout"), mine.channelLayout,
                  first.channelLayout);
}

}  // namespace

// A row that was not probed on either side gives no lines, and the encoder then decides.
QStringList CopyDifferences(const CopyClip &clip, const CopyClip &first) {
    if (!clip.facts || !first.facts)
        return {};
    const QString firstName = platform::ExtractFileName(first.file);
    const std::vector<ProbeStream> &mine = clip.facts->streams;
    const std::vector<ProbeStream> &theirs = first.facts->streams;
    const QString kinds = streamsText(mine);
    const QString firstKinds = streamsText(theirs);
    // Streams of other kinds or in another order cannot be compared one by one.
    if (kinds != firstKinds)
        return {QCoreApplication::translate("CopyCheck", "streams %1 against %2 of %3")
                    .arg(kinds, firstKinds, firstName)};

    // Counts the streams of each kind; the array of three is indexed by the kind's underlying
    // value.
    std::array<int, 3> ofKind{};
    for (const ProbeStream &stream : mine)
        ++ofKind[static_cast<size_t>(stream.kind)];
    std::array<int, 3> seen{};
    QStringList differences;
    // Equal kind texts mean the same number of streams in the same order, so theirs[i] exists and
    // has the same kind as mine[i].
    for (size_t i = 0; i < mine.size(); ++i) {
        const Kind kind = mine[i].kind;
        // Counts from 1 within its kind: the second audio stream gets 2, and that number appears
        // in its prefix.
        const int number = ++seen[static_cast<size_t>(kind)];
        // Which stream, where a clip has more than one of its kind.
        const QString prefix = ofKind[static_cast<size_t>(kind)] > 1
                                   //: "audio stream 2: ", before what differs in that stream
                                   ? QCoreApplication::translate("CopyCheck", "%1 stream %2: ")
                                         .arg(kindName(kind))
                                         .arg(number)
                                   : QString();
        Differences d(firstName, prefix);
        switch (kind) {
            case Kind::Video:
                compareVideo(d, mine[i], theirs[i]);
                break;
            case Kind::Audio:
                compareAudio(d, mine[i], theirs[i]);
                break;
            case Kind::Text:
                d.compare(QT_TRANSLATE_NOOP("CopyCheck", "codec"), mine[i].format,
                          theirs[i].format);
                break;
        }
        differences += d.list();
    }
    return differences;
}

// Starts at row 1, since row 0 is the reference; fewer than two clips always succeed. The failure
// carries the index into clips and the file name without its folder.
Result<void, CopyMismatch> CheckCopy(const std::vector<CopyClip> &clips) {
    for (size_t row = 1; row < clips.size(); ++row) {
        const QStringList differences = CopyDifferences(clips[row], clips.front());
        if (!differences.isEmpty())
            return Failure{
                CopyMismatch{int(row), platform::ExtractFileName(clips[row].file), differences}};
    }
    return {};
}

// A row that was not probed passes empty container texts, so profiles::CopyOutputType is left with
// only the file name.
QString CopyOutputTypeOf(const CopyClip &clip) {
    return profiles::CopyOutputType(clip.facts ? clip.facts->container : QString(),
                                    clip.facts ? clip.facts->containerProfile : QString(),
                                    clip.file);
}

// Unreadable facts win over any difference. A row that was not probed, and the first row compared
// with itself, both read "Copied as it is".
QString CopyNote(const CopyClip &clip, const CopyClip &first) {
    if (clip.facts && !clip.facts->readable)
        return QCoreApplication::translate("CopyCheck",
                                           "Cannot be read: no pictures or sound were found in it");
    const QStringList differences = CopyDifferences(clip, first);
    if (differences.isEmpty())
        return QCoreApplication::translate("CopyCheck", "Copied as it is");
    return differences.join(u'\n');
}
