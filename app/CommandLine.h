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

// What the command line asks before any window: "--help" or "--version" alone (with nothing
// else, so that a video named "--help" can still be passed, as "./--help" or beside others), or
// the window with its entries.
enum class CommandLineRequest { Window, Help, Version };
CommandLineRequest RequestOf(const QStringList &arguments);
// The answers to "--help" and "--version", each ending in a line end.
QString HelpText(const QString &program);
QString VersionText();

// Each entry as a full path, a relative one taken from folder (the current folder, where the
// command line was typed): a file named "-dash.mp4" then reaches the encoder as "/…/-dash.mp4",
// never as something that reads like an option. Empty entries stay empty; one that begins with
// ":" is a file in folder too, not one of Qt's resources.
QStringList AbsoluteEntries(const QStringList &entries, const QString &folder);

// The lines of a text, ended by CR LF, LF or CR; a last line without an end counts, and lines
// are taken as they are, without trimming.
QStringList SplitLines(const QString &text);
