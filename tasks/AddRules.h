#pragma once

#include "base/Result.h"
#include "tasks/Probe.h"
#include "tasks/RowNote.h"

#include <QSet>
#include <QString>
#include <QStringList>

// What adding videos decides before a row is touched: whether a file is listed already, in which
// order the files of one open dialog go in, what a command-line entry or a dropped path is, and
// what a probe's answer puts into a row.

// True when a row already carries exactly this path, listed holding the paths of the rows.
// Letter case counts: the list compares the paths as they were added, not the files they name.
bool IsAlreadyListed(const QSet<QString> &listed, const QString &fileName);

// The open dialog lists the file picked last first; it is added last, after the others in the
// dialog's order.
QStringList OpenDialogAddOrder(const QStringList &chosen);

enum class AddKind { File, Folder, Skip };

// A command-line entry: an existing file of a supported type is added, any other existing file
// skipped; an existing folder is added as a folder. An entry that names nothing goes to the add
// as a file, whose probe fails, so that the add's message names it: a name the list file cut at
// a line end, or one whose bytes are no UTF-8, is never passed over without a word. An empty
// entry (an empty line) is skipped.
AddKind CommandLineEntryKind(const QString &entry, const QStringList &inputExts);

// A dropped path: a folder is added as a folder, else a name of a supported type is added (the
// probe reports it when it is no readable video), else it is skipped.
AddKind DroppedPathKind(const QString &path, const QStringList &inputExts);

// The cells that a probe gives a row, and what it found for the row's note.
struct ProbedRow {
    QString lengthText;  // time text of the play time
    QString sizeText;    // width "x" height as seen, upright; just "x" without video
    InputFacts facts;
};
// A play time that cannot be read is the failure that leaves the file out, and so is a probe that
// failed. The failure is the text the user has always been shown, of the play time the probe gave
// (none, for a failed probe); the probe's own reason is the caller's to log.
Result<ProbedRow> RowFromProbe(const Result<ProbeAnswer> &probe);

// A file that adding left out, and the sentence its failure gave.
struct LeftOutFile {
    QString file;
    QString reason;
};
// The one message that names the files an add left out, in the order met: the first failure's
// own sentence first, as the user has always been shown it, then every file left out, one per
// line. Empty for none.
QString LeftOutMessage(const QList<LeftOutFile> &leftOut);
