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
