#include "engine/StartChecks.h"

#include "platform/Files.h"
#include "platform/Paths.h"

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

StartCheckResult CheckStart(const StartCheckInput &input) {
    using Icon = platform::Dialogs::Icon;
    using Outcome = StartCheckResult::Outcome;
    StartCheckResult result;
    result.outputFile = input.outputFile;
    auto refuse = [&result](const QString &caption, const QString &text, Focus focus) {
        result.outcome = Outcome::Refused;
        result.caption = caption;
        result.text = text;
        result.icon = Icon::Information;
        result.focusAfter = focus;
        return result;
    };

    if (input.rowCount < 2) {
        return refuse(QStringLiteral("Add More Videos"),
                      QStringLiteral("Please add at least 2 videos to the task for joining."),
                      Focus::None);
    }
    result.focusTaskList = true;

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

    result.outputFile = WithOutputExt(input.outputFile, input.outputExt);

    if (input.overwrite == OverwritePolicy::Ask && platform::files::fileExists(result.outputFile)) {
        result.outcome = Outcome::Ask;
        result.caption = QStringLiteral("File Exists");
        result.text =
            QStringLiteral(
                "The output file is existent. Do you want to continue and overwrite it? ") +
            QStringLiteral("\n\r") +
            QStringLiteral("Click \"No\" to specify another output filename.");
        result.icon = Icon::Question;
        result.focusAfter = Focus::OutputFile;
        return result;
    }
    result.outcome = Outcome::Proceed;
    return result;
}

}  // namespace engine
