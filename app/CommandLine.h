#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The entries that the command line names: the lines of a list file when the first argument's
// extension is ".tmp" in any letter case (all other arguments are then ignored), else every
// argument in order. A list file that cannot be read is a failure with readFile's reason.
using ReadFile = std::function<Result<QByteArray>(const QString &path)>;
Result<QStringList> EntriesFromArguments(const QStringList &arguments, const ReadFile &readFile);

// The lines of a text, ended by CR LF, LF or CR; a last line without an end counts, and lines
// are taken as they are, without trimming.
QStringList SplitLines(const QString &text);
