/*
 * Runs the checks Start makes before a job. CheckStart goes in a fixed order: at least two rows,
 * an existing output folder, a file name, the full path with the extension, matching clips for a
 * copy, then the overwrite question. Every outcome carries the shared StartCheckState, so the
 * window can show the rewritten output path and move the focus even on a refusal. CheckFolders
 * follows: it makes a file in each folder, then compares free space with SpaceNeeds, summing the
 * needs when both folders share one volume.
 */
#include "engine/StartChecks.h"

#include "engine/Files.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/Storage.h"

#include <QCoreApplication>
#include <QDir>

namespace engine {

namespace {

// Only A to Z are lowered, so no locale rules apply: "É" and "é" stay different.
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
    // Example: "clip.tar.mp4" gives ".mp4", and "clip" gives an empty extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? fileName.mid(dot) : QString();
}

}  // namespace

QString WithOutputExt(const QString &outputFile, const QString &outputExt) {
    // Only the file name is searched, so a dot in a folder name is never taken as an extension.
    // "Out.MP4" with ".mp4" stays as it is; "out.avi" becomes "out.avi.mp4".
    const QString ext = extensionOf(platform::ExtractFileName(outputFile));
    if (foldAsciiCase(ext) == foldAsciiCase(outputExt))
        return outputFile;
    return outputFile + outputExt;
}

StartMessage CopyRefusal(const CopyMismatch &mismatch) {
    return {QCoreApplication::translate("StartChecks", "Videos Do Not Match"),
            QCoreApplication::translate(
                "StartChecks",
                "%1 cannot be joined as it is: %2.\nOnly videos that match the first one can be "
                "joined without re-encoding. Choose a profile that re-encodes, such as MP4 (H.264 "
                "and AAC).")
                .arg(mismatch.fileName, mismatch.differences.join(QStringLiteral("; "))),
            platform::Dialogs::Icon::Information, Focus::TaskList};
}

Result<StartGo, StartRefusal> CheckStart(const StartCheckInput &input) {
    using Icon = platform::Dialogs::Icon;
    StartCheckState state{false, input.outputFile};
    // The lambda reads state when it is called, so each refusal carries whatever focus flag and
    // output file the checks had set by then.
    auto refuse = [&state](const QString &caption, const QString &text, Focus focus) {
        StartRefusal refusal;
        // Assigning through the base copies both shared fields into the refusal at once.
        static_cast<StartCheckState &>(refusal) = state;
        refusal.message = {caption, text, Icon::Information, focus};
        return Failure{refusal};
    };

    if (input.rowCount < 2) {
        return refuse(QCoreApplication::translate("StartChecks", "Add More Videos"),
                      QCoreApplication::translate(
                          "StartChecks", "Please add at least 2 videos to the task for joining."),
                      Focus::None);
    }
    // Set only after the row count check, so "Add More Videos" is the one refusal that leaves the
    // task list unfocused.
    state.focusTaskList = true;

    const QString folder = platform::ExtractFileDir(input.outputFile);
    // A bare file name has an empty folder and is refused here.
    if (folder.isEmpty() || !platform::files::folderExists(folder)) {
        return refuse(
            QCoreApplication::translate("StartChecks", "Output path does not exist"),
            QCoreApplication::translate(
                "StartChecks", "The output path does not exist. Please specify another one."),
            Focus::OutputFile);
    }
    if (platform::ExtractFileName(input.outputFile).isEmpty()) {
        return refuse(QCoreApplication::translate("StartChecks", "Icorrect Filename"),
                      QCoreApplication::translate("StartChecks", "Please specify the output file."),
                      Focus::OutputFile);
    }

    // The encoder gets the output in full, as every path: a folder named "-x" must not make its
    // argument read as an option. A bare name without a folder stays refused above.
    state.outputFile =
        WithOutputExt(platform::FullPath(input.outputFile, input.currentFolder), input.outputExt);
    if (input.copy) {
        // Only a copy compares its clips. The mismatch's caption, text and focus are reused, while
        // refuse supplies the icon and the state.
        if (const Result<void, CopyMismatch> matched = CheckCopy(input.clips); !matched) {
            const StartMessage message = CopyRefusal(matched.error());
            return refuse(message.caption, message.text, message.focusAfter);
        }
    }

    StartGo go;
    static_cast<StartCheckState &>(go) = state;
    // The question comes only under Ask, and only for a file at the final path with its extension.
    // Overwrite and Rename go on without it.
    if (input.overwrite == OverwritePolicy::Ask && platform::files::fileExists(state.outputFile)) {
        go.question = StartMessage{
            QCoreApplication::translate("StartChecks", "File Exists"),
            QCoreApplication::translate(
                "StartChecks",
                "The output file is existent. Do you want to continue and overwrite it? ") +
                QStringLiteral("\n\r") +
                QCoreApplication::translate("StartChecks",
                                            "Click \"No\" to specify another output filename."),
            Icon::Question, Focus::OutputFile};
    }
    return go;
}

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// Free space rounds down and the need rounds up, so a message never shows more room or less need
// than the bytes say: 1 byte needed shows as "1 MB".
QString megabytes(qint64 bytes, bool roundUp) {
    return QString::number(roundUp ? (bytes + kMegabyte - 1) / kMegabyte : bytes / kMegabyte) +
           QStringLiteral(" MB");
}

Result<void, StartMessage> refuse(const QString &caption, const QString &text, Focus focus) {
    return Failure{StartMessage{caption, text, platform::Dialogs::Icon::Warning, focus}};
}

}  // namespace

Result<void, StartMessage> CheckFolders(const FolderCheckInput &input) {
    const QString outputFolder =
        platform::IncludeBackslash(platform::ExtractFileDir(input.outputFile));
    // The output folder must take a new file before anything else is checked; the failure's own
    // text starts the message.
    if (const Result<void> made = platform::tryCreateFile(outputFolder); !made) {
        return refuse(QCoreApplication::translate("StartChecks", "Output folder cannot be written"),
                      made.error() + QCoreApplication::translate(
                                         "StartChecks", "\nPlease specify another output folder."),
                      Focus::OutputFile);
    }

    // The temp folder has no field in the main window (it is set in the Settings dialog), so
    // its refusals leave the focus where it is.
    const Result<QString> temp = PrepareTempFolder(input.tempSetting, input.defaultTempFolder);
    // A temp folder that cannot be prepared is refused before any file is tried in it.
    if (!temp) {
        return refuse(QCoreApplication::translate("StartChecks", "Temp folder cannot be written"),
                      temp.error() + QCoreApplication::translate(
                                         "StartChecks",
                                         "\nPlease choose another temp folder in the Settings."),
                      Focus::None);
    }
    if (const Result<void> made = platform::tryCreateFile(*temp); !made) {
        return refuse(QCoreApplication::translate("StartChecks", "Temp folder cannot be written"),
                      made.error() + QCoreApplication::translate(
                                         "StartChecks",
                                         "\nPlease choose another temp folder in the Settings."),
                      Focus::None);
    }

    const Result<platform::FreeSpace> outputSpace = platform::storage().freeSpace(outputFolder);
    const Result<platform::FreeSpace> tempSpace = platform::storage().freeSpace(*temp);
    // Free space that cannot be read is no reason to refuse a job: the encoder's own failure
    // still reports a disk that fills up.
    if (!outputSpace || !tempSpace) {
        // When both reads fail, only the output folder's error is logged.
        qWarning("%s", qPrintable(!outputSpace ? outputSpace.error() : tempSpace.error()));
        return {};
    }
    const QString shownOutput = QDir::toNativeSeparators(outputFolder);
    const QString shownTemp = QDir::toNativeSeparators(*temp);
    auto tooLittle = [](const QString &where, qint64 free, qint64 needed, Focus focus) {
        return refuse(
            QCoreApplication::translate("StartChecks", "Not enough free space"),
            //: %1 names the place ("The output folder /videos has"), %2 its free space
            QCoreApplication::translate("StartChecks", "%1 %2 free; the job needs about %3.")
                .arg(where, megabytes(free, false), megabytes(needed, true)),
            focus);
    };
    // Folders on one volume are checked together: with 1000 MB free, an output need of 600 MB and
    // a temp need of 600 MB each fit alone, but their 1200 MB do not, so the job is refused.
    if (outputSpace->volume == tempSpace->volume) {
        const qint64 needed = input.needs.output + input.needs.temp;
        if (outputSpace->bytes < needed) {
            //: The start of "... has 120 MB free; the job needs about 900 MB."
            return tooLittle(QCoreApplication::translate("StartChecks",
                                                         "The output folder %1 and the temp "
                                                         "folder %2 share one disk, which has")
                                 .arg(shownOutput, shownTemp),
                             outputSpace->bytes, needed, Focus::OutputFile);
        }
        return {};
    }
    // On separate volumes the output folder is checked first, so its refusal wins when both lack
    // room.
    if (outputSpace->bytes < input.needs.output) {
        //: The start of "... 120 MB free; the job needs about 900 MB."
        return tooLittle(
            QCoreApplication::translate("StartChecks", "The output folder %1 has").arg(shownOutput),
            outputSpace->bytes, input.needs.output, Focus::OutputFile);
    }
    if (tempSpace->bytes < input.needs.temp) {
        //: The start of "... 120 MB free; the job needs about 900 MB."
        return tooLittle(
            QCoreApplication::translate("StartChecks", "The temp folder %1 has").arg(shownTemp),
            tempSpace->bytes, input.needs.temp, Focus::None);
    }
    return {};
}

}  // namespace engine
