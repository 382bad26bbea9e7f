/*
 * Turns the program's arguments into the entries the window adds, and answers help and version
 * requests. RequestOf is checked first. EntriesFromArguments either passes the arguments through
 * or reads a .tmp list file through the given readFile and splits it with SplitLines.
 * AbsoluteEntries then makes each entry a cleaned full path under the given folder.
 */
#include "app/CommandLine.h"

#include "base/Program.h"
#include "platform/Paths.h"

#include <QDir>

// Example: "a\r\nb\n\nc" gives "a", "b", "" and "c". A trailing line end adds no empty last line,
// and empty text gives an empty list.
QStringList SplitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one line end; without this skip, the LF would end an empty line of its own.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

CommandLineRequest RequestOf(const QStringList &arguments) {
    // A lone "--help" asks for help. Beside other arguments it is a file name, so zero or several
    // arguments always open the window.
    if (arguments.size() != 1)
        return CommandLineRequest::Window;
    if (arguments.constFirst() == QStringLiteral("--help") ||
        arguments.constFirst() == QStringLiteral("-h"))
        return CommandLineRequest::Help;
    if (arguments.constFirst() == QStringLiteral("--version"))
        return CommandLineRequest::Version;
    return CommandLineRequest::Window;
}

QString HelpText(const QString &program) {
    // %1 is the program as it was invoked, %2 the program's name.
    return QStringLiteral(
               "Usage: %1 [VIDEO | FOLDER]...\n"
               "       %1 LIST.tmp\n"
               "       %1 --help | --version\n"
               "\n"
               "Opens %2 with the videos in its list, in the order given: each VIDEO file, and\n"
               "the videos of each FOLDER sorted by name. A first argument ending in .tmp is a\n"
               "list file: one video per line, and the other arguments are left out.\n"
               "Relative names are taken from the current folder; a video named --help is\n"
               "passed as ./--help.\n"
               "\n"
               "  --help     show this and end\n"
               "  --version  show the version and end\n")
        .arg(program, kProgramName);
}

QString VersionText() {
    return QStringLiteral("%1 %2\n").arg(kProgramName, QStringLiteral(SPLICORA_VERSION));
}

QStringList AbsoluteEntries(const QStringList &entries, const QString &folder) {
    QStringList absolute;
    const QDir base(folder);
    for (const QString &entry : entries) {
        // Empty entries are kept as they are, so the count and order of entries do not change.
        if (entry.isEmpty()) {
            absolute.append(entry);
            continue;
        }
        // Qt takes a name that begins with ":" for one of its resources, which it reads as an
        // absolute path; typed on the command line it names a file in the folder like any other.
        const QString path =
            entry.startsWith(u':') ? folder + u'/' + entry : base.absoluteFilePath(entry);
        // cleanPath folds "." and ".." parts: folder "/home/u" with "../v/a.mp4" gives
        // "/home/v/a.mp4".
        absolute.append(QDir::cleanPath(path));
    }
    return absolute;
}

Result<QStringList> EntriesFromArguments(const QStringList &arguments, const ReadFile &readFile) {
    // No arguments gives an empty list, and readFile is never called.
    if (arguments.isEmpty())
        return QStringList();
    const QString &first = arguments.constFirst();
    // The extension is lowered first, so "LIST.TMP" is a list file too.
    if (platform::ExtractFileExt(first).toLower() != QStringLiteral(".tmp"))
        return arguments;
    const Result<QByteArray> bytes = readFile(first);
    // The failure carries readFile's own message unchanged.
    if (!bytes)
        return Failure{bytes.error()};
    // The bytes are read as UTF-8. Blank lines stay as empty entries.
    return SplitLines(QString::fromUtf8(*bytes));
}
