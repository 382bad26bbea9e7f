/*
 * Decides how an add treats each input: duplicates by exact path, the order of one open dialog's
 * picks, what a command-line entry or dropped path counts as, and which row cells a probe answer
 * yields. LeftOutMessage joins the failures of one add into a single text.
 */
#include "tasks/AddRules.h"

#include "platform/Files.h"
#include "tasks/FileTypes.h"
#include "tasks/TimeText.h"

#include <QCoreApplication>

bool IsAlreadyListed(const QSet<QString> &listed, const QString &fileName) {
    return listed.contains(fileName);
}

QStringList OpenDialogAddOrder(const QStringList &chosen) {
    if (chosen.isEmpty())
        return {};
    // With {a, b, c}, this gives {b, c, a}.
    QStringList order = chosen.mid(1);
    order.append(chosen.constFirst());
    return order;
}

AddKind CommandLineEntryKind(const QString &entry, const QStringList &inputExts) {
    // A file is checked before a folder, and an existing file of an unsupported type is skipped
    // rather than probed.
    if (platform::files::fileExists(entry))
        return IsSupportedFile(entry, inputExts) ? AddKind::File : AddKind::Skip;
    if (platform::files::folderExists(entry))
        return AddKind::Folder;
    // A non-empty name that is neither a file nor a folder is still treated as a file, so its
    // failed probe reports it.
    return entry.isEmpty() ? AddKind::Skip : AddKind::File;
}

AddKind DroppedPathKind(const QString &path, const QStringList &inputExts) {
    // Unlike a command-line entry, a dropped name of a supported type counts as a file whether it
    // exists or not.
    if (platform::files::folderExists(path))
        return AddKind::Folder;
    if (IsSupportedFile(path, inputExts))
        return AddKind::File;
    return AddKind::Skip;
}

Result<ProbedRow> RowFromProbe(const Result<ProbeAnswer> &probe) {
    // A failed probe yields an empty play time, so its message quotes an empty value.
    const QString playTime = probe ? probe->playTime : QString();
    const std::optional<double> milliseconds = ParsePlayTime(playTime);
    if (!probe || !milliseconds)
        return Failure{
            QCoreApplication::translate("AddRules", "'%1' is not a valid floating point value")
                .arg(playTime)};
    const InputFacts facts = FactsFromProbe(*probe);
    // The size the pictures are seen at, upright; libmediainfo's stored size where that is not
    // known (just "x" without pictures).
    const std::optional<std::pair<int, int>> seen = facts.seenSize();
    // A seen size of 1080 by 1920 gives "1080x1920". Otherwise the probe's own width and height
    // strings are joined.
    const QString size = seen ? QStringLiteral("%1x%2").arg(seen->first).arg(seen->second)
                              : probe->width + u'x' + probe->height;
    // ParsePlayTime gives milliseconds, so 90500 becomes 90.5 seconds before conversion to time
    // text.
    return ProbedRow{SecondsToTimeText(*milliseconds / 1000.0), size, facts};
}

QString LeftOutMessage(const QList<LeftOutFile> &leftOut) {
    if (leftOut.isEmpty())
        return {};
    // Two files left out give the first reason, the header line, then both paths, each on its own
    // line.
    QString text =
        leftOut.constFirst().reason + u'\n' +
        QCoreApplication::translate("VideoAdder", "These files cannot be read and were left out:");
    for (const LeftOutFile &file : leftOut)
        text += u'\n' + file.file;
    return text;
}
