#include "engine/StartChecks.h"

#include "engine/Files.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/Storage.h"

#include <QDir>

namespace engine {

namespace {

QString foldAsciiCase(const QString &text) {
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

// The file name's extension, dot included: from its last "." on.
QString extensionOf(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? fileName.mid(dot) : QString();
}

}  // namespace

QString WithOutputExt(const QString &outputFile, const QString &outputExt) {
    const QString ext = extensionOf(platform::ExtractFileName(outputFile));
    if (foldAsciiCase(ext) == foldAsciiCase(outputExt))
        return outputFile;
    return outputFile + outputExt;
}

Result<StartGo, StartRefusal> CheckStart(const StartCheckInput &input) {
    using Icon = platform::Dialogs::Icon;
    StartCheckState state{false, input.outputFile};
    auto refuse = [&state](const QString &caption, const QString &text, Focus focus) {
        StartRefusal refusal;
        static_cast<StartCheckState &>(refusal) = state;
        refusal.message = {caption, text, Icon::Information, focus};
        return Failure{refusal};
    };

    if (input.rowCount < 2) {
        return refuse(QStringLiteral("Add More Videos"),
                      QStringLiteral("Please add at least 2 videos to the task for joining."),
                      Focus::None);
    }
    state.focusTaskList = true;

    const QString folder = platform::ExtractFileDir(input.outputFile);
    if (folder.isEmpty() || !platform::files::folderExists(folder)) {
        return refuse(QStringLiteral("Output path does not exist"),
                      QStringLiteral("The output path does not exist. Please specify another one."),
                      Focus::OutputFile);
    }
    if (platform::ExtractFileName(input.outputFile).isEmpty()) {
        return refuse(QStringLiteral("Icorrect Filename"),
                      QStringLiteral("Please specify the output file."), Focus::OutputFile);
    }

    state.outputFile = WithOutputExt(input.outputFile, input.outputExt);

    StartGo go;
    static_cast<StartCheckState &>(go) = state;
    if (input.overwrite == OverwritePolicy::Ask && platform::files::fileExists(state.outputFile)) {
        go.question = StartMessage{
            QStringLiteral("File Exists"),
            QStringLiteral(
                "The output file is existent. Do you want to continue and overwrite it? ") +
                QStringLiteral("\n\r") +
                QStringLiteral("Click \"No\" to specify another output filename."),
            Icon::Question, Focus::OutputFile};
    }
    return go;
}

}  // namespace engine

namespace engine {

namespace {

// The conversions' fixed rate (-ofps 30 in ConversionCommand).
constexpr double kIntermediateFps = 30;
// The encoder codes intermediates with MPEG-4 at the fixed quantiser 2 (encoder/Output.cpp):
// no bitrate of its own, so the size follows the picture and its detail. Measured on made
// 640x480 clips: 0.57 bit per pixel for smooth pictures, 1.22 for fine detail, 6 to 8 for noise.
// 1.5 covers detailed camera pictures; heavy grain can take more, and then the encoder's own
// failure reports the full disk.
constexpr double kIntermediateBitsPerPixel = 1.5;
// Where the frame size is no "W:H" of positive numbers: the largest size the profiles offer.
constexpr qint64 kFallbackPixels = 1280 * 720;
// LAME's VBR (the intermediates' sound, and "vbr" in a profile): about 245 kbit/s at its best
// quality, so 256 covers every quality.
constexpr qint64 kVbrMp3Bits = 256000;
// The encoder's video bitrate when a profile gives none (encoder/Output.cpp); H.264 keeps its
// codec's own quality setting instead, for which 4000 kbit/s is the safe guess.
constexpr qint64 kDefaultVideoBits = 800000;
constexpr qint64 kDefaultH264Bits = 4000000;
// A codec's sound with no bitrate given: the most any of the profiles' codecs uses for stereo.
constexpr qint64 kDefaultAudioBits = 320000;
// PCM: 16-bit samples.
constexpr qint64 kPcmBitsPerSample = 16;
// The margin: containers, indexes and VBR's swings on top, and a fixed reserve so that the
// disk is not filled to the last byte.
constexpr double kMarginFactor = 1.1;
constexpr qint64 kMarginBytes = 16 * 1024 * 1024;
constexpr qint64 kMegabyte = 1024 * 1024;

std::optional<qint64> positiveNumber(const QString &text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 ? std::optional(value) : std::nullopt;
}

// The value after a switch, or none when the switch is missing.
std::optional<QString> valueOf(const QStringList &options, const QString &name) {
    const qsizetype at = options.indexOf(name);
    if (at < 0 || at + 1 >= options.size())
        return std::nullopt;
    return options.at(at + 1);
}

// Every key=value of every suboption list after name ("-lavcopts" comes once for the picture
// and once for lavc sound).
QString subOption(const QStringList &options, const QString &name, const QString &key) {
    for (qsizetype i = 0; i + 1 < options.size(); ++i) {
        if (options.at(i) != name)
            continue;
        for (const QString &part : options.at(i + 1).split(QLatin1Char(':'))) {
            const qsizetype eq = part.indexOf(QLatin1Char('='));
            if (eq > 0 && part.left(eq) == key)
                return part.mid(eq + 1);
        }
    }
    return {};
}

bool hasWord(const QStringList &options, const QString &name, const QString &word) {
    for (qsizetype i = 0; i + 1 < options.size(); ++i) {
        if (options.at(i) == name &&
            options.at(i + 1).split(QLatin1Char(':')).contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

qint64 outputVideoBits(const QStringList &options) {
    // As the encoder reads vbitrate: up to 16000 in kbit/s, above in bit/s.
    if (const std::optional<qint64> rate = positiveNumber(
            subOption(options, QStringLiteral("-lavcopts"), QStringLiteral("vbitrate"))))
        return *rate <= 16000 ? *rate * 1000 : *rate;
    return subOption(options, QStringLiteral("-lavcopts"), QStringLiteral("vcodec")) ==
                   QLatin1String("h264")
               ? kDefaultH264Bits
               : kDefaultVideoBits;
}

qint64 outputAudioBits(const QStringList &options) {
    const QString encoder = valueOf(options, QStringLiteral("-oac")).value_or(QString());
    if (encoder == QLatin1String("pcm")) {
        const qint64 rate =
            positiveNumber(valueOf(options, QStringLiteral("-srate")).value_or(QString()))
                .value_or(44100);
        const qint64 channels =
            positiveNumber(valueOf(options, QStringLiteral("-channels")).value_or(QString()))
                .value_or(2);
        return rate * channels * kPcmBitsPerSample;
    }
    if (encoder == QLatin1String("mp3lame")) {
        const QString lame = QStringLiteral("-lameopts");
        const bool fixedRate = hasWord(options, lame, QStringLiteral("cbr")) ||
                               hasWord(options, lame, QStringLiteral("abr"));
        if (const std::optional<qint64> br =
                positiveNumber(subOption(options, lame, QStringLiteral("br")));
            fixedRate && br)
            return *br * 1000;
        return kVbrMp3Bits;
    }
    if (const std::optional<qint64> rate = positiveNumber(
            subOption(options, QStringLiteral("-lavcopts"), QStringLiteral("abitrate"))))
        return *rate * 1000;
    return kDefaultAudioBits;
}

qint64 withMargin(double bits) {
    return qint64(bits / 8 * kMarginFactor) + kMarginBytes;
}

QString megabytes(qint64 bytes, bool roundUp) {
    return QString::number(roundUp ? (bytes + kMegabyte - 1) / kMegabyte : bytes / kMegabyte) +
           QStringLiteral(" MB");
}

Result<void, StartMessage> refuse(const QString &caption, const QString &text, Focus focus) {
    return Failure{StartMessage{caption, text, platform::Dialogs::Icon::Warning, focus}};
}

}  // namespace

qint64 IntermediateBitsPerSecond(const QString &frameSize) {
    const QStringList sides = frameSize.split(QLatin1Char(':'));
    qint64 pixels = kFallbackPixels;
    if (sides.size() == 2) {
        const std::optional<qint64> width = positiveNumber(sides[0]);
        const std::optional<qint64> height = positiveNumber(sides[1]);
        if (width && height)
            pixels = *width * *height;
    }
    return qint64(double(pixels) * kIntermediateFps * kIntermediateBitsPerPixel) + kVbrMp3Bits;
}

qint64 OutputBitsPerSecond(const QStringList &outputOptions) {
    return outputVideoBits(outputOptions) + outputAudioBits(outputOptions);
}

SpaceNeeds EstimateSpace(const std::vector<double> &lengths,
                         const QString &frameSize,
                         const QStringList &outputOptions,
                         bool onePass) {
    double seconds = 0;
    for (const double length : lengths)
        seconds += qMax(length, 0.0);
    return {onePass ? 0 : withMargin(seconds * double(IntermediateBitsPerSecond(frameSize))),
            withMargin(seconds * double(OutputBitsPerSecond(outputOptions)))};
}

Result<void, StartMessage> CheckFolders(const FolderCheckInput &input) {
    const QString outputFolder =
        platform::IncludeBackslash(platform::ExtractFileDir(input.outputFile));
    if (const Result<void> made = platform::tryCreateFile(outputFolder); !made) {
        return refuse(QStringLiteral("Output folder cannot be written"),
                      made.error() + QStringLiteral("\nPlease specify another output folder."),
                      Focus::OutputFile);
    }

    // The temp folder has no field in the main window (it is set in the Settings dialog), so
    // its refusals leave the focus where it is.
    const Result<QString> temp = PrepareTempFolder(input.tempSetting, input.defaultTempFolder);
    if (!temp) {
        return refuse(
            QStringLiteral("Temp folder cannot be written"),
            temp.error() + QStringLiteral("\nPlease choose another temp folder in the Settings."),
            Focus::None);
    }
    if (const Result<void> made = platform::tryCreateFile(*temp); !made) {
        return refuse(
            QStringLiteral("Temp folder cannot be written"),
            made.error() + QStringLiteral("\nPlease choose another temp folder in the Settings."),
            Focus::None);
    }

    const Result<platform::FreeSpace> outputSpace = platform::storage().freeSpace(outputFolder);
    const Result<platform::FreeSpace> tempSpace = platform::storage().freeSpace(*temp);
    // Free space that cannot be read is no reason to refuse a job: the encoder's own failure
    // still reports a disk that fills up.
    if (!outputSpace || !tempSpace) {
        qWarning("%s", qPrintable(!outputSpace ? outputSpace.error() : tempSpace.error()));
        return {};
    }
    const QString shownOutput = QDir::toNativeSeparators(outputFolder);
    const QString shownTemp = QDir::toNativeSeparators(*temp);
    auto tooLittle = [](const QString &where, qint64 free, qint64 needed, Focus focus) {
        return refuse(QStringLiteral("Not enough free space"),
                      QStringLiteral("%1 %2 free; the job needs about %3.")
                          .arg(where, megabytes(free, false), megabytes(needed, true)),
                      focus);
    };
    if (outputSpace->volume == tempSpace->volume) {
        const qint64 needed = input.needs.output + input.needs.temp;
        if (outputSpace->bytes < needed) {
            return tooLittle(QStringLiteral("The output folder %1 and the temp folder %2 share one "
                                            "disk, which has")
                                 .arg(shownOutput, shownTemp),
                             outputSpace->bytes, needed, Focus::OutputFile);
        }
        return {};
    }
    if (outputSpace->bytes < input.needs.output) {
        return tooLittle(QStringLiteral("The output folder %1 has").arg(shownOutput),
                         outputSpace->bytes, input.needs.output, Focus::OutputFile);
    }
    if (tempSpace->bytes < input.needs.temp) {
        return tooLittle(QStringLiteral("The temp folder %1 has").arg(shownTemp), tempSpace->bytes,
                         input.needs.temp, Focus::None);
    }
    return {};
}

}  // namespace engine
