/*
 * Turns a probe's text answer into the facts the joining acts on, works out what the joining's
 * options make of every input, and writes one row's note from both. FactsFromProbe parses the
 * library's texts into InputFacts, whose shape, uprightSize and seenSize derive the picture's
 * upright proportions. FirstVideoOf and OutputFactsFrom build, from such an input, what "Same as
 * the first video" and the output frame take. RowNote then compares one input's facts with the
 * output's and names each difference in a fixed order: turn, bars, frame rate, HDR, then sound. An
 * unreadable or missing text leaves its field at the default rather than failing.
 */
#include "tasks/RowNote.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Shapes within 1 % of each other look the same: the picture fills the frame but for a line or
// two that rounding leaves.
constexpr double kSameShape = 0.01;
// Frame rates this close to the output's are kept as they are.
constexpr double kSameRate = 0.01;

// Blanks around the text are ignored. An empty, non-numeric, infinite or NaN text gives nothing,
// so callers can tell "unknown" from zero.
std::optional<double> number(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// libmediainfo names a rate "48000", or "48000 / 24000" for sound with two layers: the first is
// what the decoder gives.
std::optional<int> leadingWholeNumber(const QString &text) {
    // "48000", "48000 / 24000" and "44100.000" give 48000, 48000 and 44100. "44.1" has a fraction
    // that is not all zeros and gives nothing, as do 0 and a number too large for an int.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)(\\.0*)?(\\s|/|$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

// A count or side holds only as a positive number: "0", empty and unreadable texts all count as
// none.
bool counts(const QString &text) {
    const std::optional<double> value = number(text);
    return value && *value > 0;
}

// A decimal without trailing zeros: 25, 29.97, 23.976.
QString plain(double value) {
    // Three places first, then the trailing zeros and a bare point go: 29.970 becomes "29.97", and
    // 25.000 becomes "25".
    return QString::number(value, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

bool sameShape(double a, double b) {
    // Compares by ratio, so the tolerance scales with the shape. b must be nonzero, which every
    // caller ensures by checking for a positive shape first.
    return std::abs(a / b - 1) <= kSameShape;
}

}  // namespace

bool InputFacts::lengthFromStamps() const {
    // libmediainfo's names: a DVD's VOB is a program stream, a Blu-ray's M2TS is BDAV.
    static const QStringList kByStamps = {QStringLiteral("MPEG-PS"), QStringLiteral("MPEG-TS"),
                                          QStringLiteral("BDAV")};
    // The names are compared exactly, so the container must already be trimmed, as FactsFromProbe
    // leaves it.
    return kByStamps.contains(container);
}

double InputFacts::shape() const {
    if (storedShape <= 0)
        return 0;
    // A quarter turn swaps width and height, so the shape inverts: a stored 16:9 turned 90° is
    // shown as 9:16. A half turn leaves it as it is.
    return rotation == 90 || rotation == 270 ? 1 / storedShape : storedShape;
}

double InputFacts::uprightSize() const {
    if (width <= 0 || height <= 0)
        return 0;
    // Unlike shape, this ignores the display aspect: a 720x576 picture stored for 16:9 gives 1.25
    // here but about 1.778 from shape.
    const double size = double(width) / height;
    return rotation == 90 || rotation == 270 ? 1 / size : size;
}

std::optional<std::pair<int, int>> InputFacts::seenSize() const {
    if (!hasPictures || width <= 0 || height <= 0)
        return std::nullopt;
    // Rounds half the side to the nearest whole number and doubles it, never going below 2: 1023.5
    // gives 1024, and 0.4 gives 2.
    const auto even = [](double side) { return std::max(2, 2 * int(std::lround(side / 2))); };
    const double stored = double(width) / height;
    const double shown = storedShape > 0 ? storedShape : stored;
    // When the shown shape is within 1 % of the stored one, the stored width is kept. Otherwise
    // the height stays and the width follows the shown shape. For example, 720x576 with a display
    // aspect of 1.778 gives even(576 × 1.778) = 1024, so 1024x576; turned 90°, it becomes
    // 576x1024.
    int seenWidth = sameShape(shown, stored) ? even(width) : even(height * shown);
    int seenHeight = even(height);
    if (rotation == 90 || rotation == 270)
        std::swap(seenWidth, seenHeight);
    return std::pair(seenWidth, seenHeight);
}

std::optional<profiles::FirstVideo> FirstVideoOf(const InputFacts &facts) {
    const std::optional<std::pair<int, int>> size = facts.seenSize();
    if (!size)
        return std::nullopt;
    // A high-speed clip (a phone's slow motion, say) would make every output picture cost four
    // or eight: the output stops at the fastest common rate. Less than one a second is none.
    constexpr double kFastest = 120;
    QString rate;
    // A rate below one frame a second leaves the text empty. A 240 clip is capped to 120 and
    // written "120".
    if (facts.frameRate && *facts.frameRate >= 1)
        rate = FrameRateText(std::min(*facts.frameRate, kFastest));
    return profiles::FirstVideo{size->first, size->second, rate};
}

QString FrameRateText(double framesPerSecond) {
    static const struct {
        double rate;
        const char *text;
    } kCommon[] = {
        {24000.0 / 1001, "24000/1001"},
        {24, "24"},
        {25, "25"},
        {30000.0 / 1001, "30000/1001"},
        {30, "30"},
        {48, "48"},
        {50, "50"},
        {60000.0 / 1001, "60000/1001"},
        {60, "60"},
        {100, "100"},
        {120000.0 / 1001, "120000/1001"},
        {120, "120"},
    };
    // The nearest common rate, so that 29.97 is never taken for 30 nor 30 for 29.97.
    const auto *nearest = std::min_element(
        std::begin(kCommon), std::end(kCommon), [framesPerSecond](const auto &a, const auto &b) {
            // The nearest rate is found by absolute distance: for 29.97 that is 30000/1001
            // (29.97003), not 30.
            return std::abs(a.rate - framesPerSecond) < std::abs(b.rate - framesPerSecond);
        });
    // The nearest rate is taken only when it lies within 1 % by ratio. 15 is nearest 24000/1001
    // but about 60 % off, so it is written "15".
    if (std::abs(nearest->rate / framesPerSecond - 1) <= 0.01)
        return QLatin1String(nearest->text);
    return plain(framesPerSecond);
}

InputFacts FactsFromProbe(const ProbeAnswer &answer) {
    InputFacts facts;
    // The pictures count only when the stream count and both sides are positive, so the
    // dereferences below always find a number.
    facts.hasPictures = counts(answer.videoCount) && counts(answer.width) && counts(answer.height);
    facts.hasSound = counts(answer.audioCount);
    facts.readable = facts.hasPictures || facts.hasSound;
    if (facts.hasPictures) {
        facts.width = static_cast<int>(*number(answer.width));
        facts.height = static_cast<int>(*number(answer.height));
        const std::optional<double> aspect = number(answer.displayAspect);
        // Uses the stored aspect when the library gives a positive one. Otherwise it uses the
        // frame's own width over height, which takes the pixels as square.
        facts.storedShape = aspect && *aspect > 0 ? *aspect : double(facts.width) / facts.height;
        // Only quarter turns: the encoder leaves other angles alone, as no camera writes them.
        if (const std::optional<double> degrees = number(answer.rotation)) {
            // Rounds, then brings any angle into 0 to 359: "-90.000" gives -90 % 360 = -90, and
            // adding 360 gives 270. An angle such as 45 leaves rotation at 0.
            const int turned = (static_cast<int>(std::lround(*degrees)) % 360 + 360) % 360;
            if (turned % 90 == 0)
                facts.rotation = turned;
        }
        const std::optional<double> rate = number(answer.frameRate);
        if (rate && *rate > 0)
            facts.frameRate = rate;
        // "VFR" in any case counts, with blanks allowed. Every other text, including an empty one,
        // is taken as a constant rate.
        facts.variableFrameRate =
            answer.frameRateMode.trimmed().compare(QStringLiteral("VFR"), Qt::CaseInsensitive) == 0;
        const QString transfer = answer.transfer.trimmed();
        if (transfer == QLatin1String("PQ") || transfer == QLatin1String("HLG"))
            facts.hdrTransfer = transfer;
    }
    // The sample rate is read only when there is sound. A file whose audio count is zero keeps
    // none, even if the library names a rate.
    if (facts.hasSound)
        facts.sampleRate = leadingWholeNumber(answer.sampleRate);
    facts.container = answer.container.trimmed();
    facts.containerProfile = answer.containerProfile.trimmed();
    bool sized = false;
    const qint64 bytes = answer.fileSize.trimmed().toLongLong(&sized);
    // A size that does not parse, or is negative, leaves fileSize empty rather than zero.
    if (sized && bytes >= 0)
        facts.fileSize = bytes;
    facts.shot = ParseShotDate(answer.shotDate);
    facts.stamp = answer.stamp;
    // Each stream is copied so its texts can be trimmed without touching the answer.
    for (ProbeStream stream : answer.streams) {
        for (QString *text : {&stream.order,        &stream.format,         &stream.formatProfile,
                              &stream.formatLevel,  &stream.formatFeatures, &stream.width,
                              &stream.height,       &stream.pixelAspect,    &stream.rotation,
                              &stream.colourSpace,  &stream.chroma,         &stream.bitDepth,
                              &stream.primaries,    &stream.transfer,       &stream.matrix,
                              &stream.range,        &stream.scanType,       &stream.scanOrder,
                              &stream.frameRate,    &stream.frameRateMode,  &stream.frameRateNum,
                              &stream.frameRateDen, &stream.samplingRate,   &stream.channels,
                              &stream.channelLayout})
            *text = text->trimmed();
        facts.streams.push_back(stream);
    }
    return facts;
}

OutputFacts OutputFactsFrom(const profiles::OutputOptions &options,
                            const std::optional<InputFacts> &firstWithPictures) {
    OutputFacts output;
    // Options without a sample rate or frame rate leave the defaults of OutputFacts, 44100 and 30.
    if (const std::optional<int> rate = options.sampleRateHz())
        output.sampleRate = *rate;
    if (const std::optional<double> rate = options.framesPerSecond())
        output.frameRate = *rate;
    const std::optional<int> width = options.frameSize.width();
    const std::optional<int> height = options.frameSize.height();
    const std::optional<double> aspect = options.displayAspect();
    // 4:3 stands in when there is no first video or its shape is unknown, matching the encoder's
    // 640x480 frame.
    const double firstShape =
        firstWithPictures && firstWithPictures->shape() > 0 ? firstWithPictures->shape() : 4.0 / 3;
    const double firstSize = firstWithPictures && firstWithPictures->uprightSize() > 0
                                 ? firstWithPictures->uprightSize()
                                 : 4.0 / 3;
    // For example, with no size or aspect set and a first video of 1920x1080 turned 90°,
    // uprightSize gives 1080/1920 = 0.5625, so the frame is 9:16.
    if (aspect)
        output.shape = *aspect;
    else if (width && height)
        output.shape = double(*width) / *height;
    else if (width || height)
        output.shape = firstShape;
    else
        output.shape = firstSize;
    return output;
}

QString ShapeText(double shape) {
    static const struct {
        const char *name;
        double value;
    } kNamed[] = {
        {"1:1", 1.0},       {"5:4", 5.0 / 4},     {"4:3", 4.0 / 3},   {"11:9", 11.0 / 9},
        {"3:2", 3.0 / 2},   {"16:10", 16.0 / 10}, {"16:9", 16.0 / 9}, {"1.85:1", 1.85},
        {"2:1", 2.0},       {"21:9", 21.0 / 9},   {"2.39:1", 2.39},   {"4:5", 4.0 / 5},
        {"3:4", 3.0 / 4},   {"9:11", 9.0 / 11},   {"2:3", 2.0 / 3},   {"10:16", 10.0 / 16},
        {"9:16", 9.0 / 16}, {"1:2", 0.5},
    };
    if (shape <= 0)
        return QString();
    for (const auto &named : kNamed) {
        // The first name within 0.5 % wins, half the tolerance of sameShape. So 1.7778 reads
        // "16:9", but 1.80 does not.
        if (std::abs(shape / named.value - 1) <= 0.005)
            return QLatin1String(named.name);
    }
    // Any other shape is written to two places over one: 1.9 gives "1.90:1".
    return QString::number(shape, 'f', 2) + QStringLiteral(":1");
}

QString RowNote(const InputFacts &input, const OutputFacts &output) {
    // An unreadable input gets this single line and no other.
    if (!input.readable)
        return QCoreApplication::translate("RowNote",
                                           "Cannot be read: no pictures or sound were found in it");
    QStringList lines;
    if (input.hasPictures) {
        if (input.rotation == 90)
            lines << QCoreApplication::translate("RowNote", "Turned upright: 90° clockwise");
        else if (input.rotation == 180)
            lines << QCoreApplication::translate("RowNote", "Turned upright: 180°");
        else if (input.rotation == 270)
            lines << QCoreApplication::translate("RowNote", "Turned upright: 90° anticlockwise");
        const double shape = input.shape();
        // Both shapes are upright, so a 9:16 phone clip in a 16:9 frame gets bars. Within 1 %, no
        // line is written.
        if (shape > 0 && output.shape > 0 && !sameShape(shape, output.shape))
            lines << QCoreApplication::translate("RowNote",
                                                 "Fitted with bars: %1 picture in a %2 frame")
                         .arg(ShapeText(shape), ShapeText(output.shape));
        // A variable rate is always noted. A constant one is noted only when it differs by more
        // than 0.01 frames a second, so 29.97 into 30 reads "29.97 to 30". An unknown constant
        // rate writes nothing.
        if (input.variableFrameRate)
            lines << QCoreApplication::translate(
                         "RowNote", "Frame rate changed: variable to %1 frames a second")
                         .arg(plain(output.frameRate));
        else if (input.frameRate && std::abs(*input.frameRate - output.frameRate) > kSameRate)
            lines << QCoreApplication::translate("RowNote",
                                                 "Frame rate changed: %1 to %2 frames a second")
                         .arg(plain(*input.frameRate), plain(output.frameRate));
        if (!input.hdrTransfer.isEmpty())
            lines << QCoreApplication::translate(
                         "RowNote",
                         "Colours will look flat: its HDR (%1) pictures are not tone-mapped")
                         .arg(input.hdrTransfer);
    } else {
        lines << QCoreApplication::translate("RowNote", "Black picture added: it has no pictures");
    }
    // A sample rate the library did not name gives no line rather than a change.
    if (!input.hasSound)
        lines << QCoreApplication::translate("RowNote", "Silence added: it has no sound");
    else if (input.sampleRate && *input.sampleRate != output.sampleRate)
        lines << QCoreApplication::translate("RowNote", "Sample rate changed: %1 Hz to %2 Hz")
                     .arg(*input.sampleRate)
                     .arg(output.sampleRate);
    // When there is no effect at all, the fixed note is returned. Otherwise the lines are joined
    // by newlines in the order they were found.
    if (lines.isEmpty())
        return QCoreApplication::translate("RowNote", "Joined as it is");
    return lines.join(u'\n');
}
