// The program's command line and its ".tmp" list file (app/CommandLine.h): the input is the list
// file's bytes, then after NUL bytes the arguments (by default the list file's name alone).
// Whatever the file holds, its lines become entries with no line end left in them, and every
// entry reaches the list as a full, clean path that no encoder could take for an option.
#include <QDir>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tasks/AddRules.h"
#include "tasks/FileTypes.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::string show(const QStringList &list) {
    std::string text;
    for (const QString &entry : list)
        text += "[" + entry.toStdString() + "] ";
    return text;
}

// The text's lines as SplitLines must give them: every line end one "\n", and one that ends the
// text closes the last line instead of starting another.
QString linesOf(const QString &text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::string> parts = fuzz::splitAtNul(data, size);
    const QByteArray listFile = QByteArray::fromStdString(parts[0]);
    QStringList arguments;
    for (size_t i = 1; i < parts.size(); ++i)
        arguments.append(QString::fromStdString(parts[i]));
    if (arguments.isEmpty())
        arguments.append(QStringLiteral("list.tmp"));

    (void)RequestOf(arguments);
    const QString help = HelpText(arguments.constFirst());
    FUZZ_CHECK(help.contains(arguments.constFirst()) && help.endsWith(u'\n'), show(arguments));

    QStringList read;
    const ReadFile readFile = [&](const QString &path) -> Result<QByteArray> {
        read.append(path);
        return listFile;
    };
    const Result<QStringList> entries = EntriesFromArguments(arguments, readFile);
    FUZZ_CHECK(entries, show(arguments));
    if (read.isEmpty()) {
        FUZZ_CHECK(*entries == arguments, show(arguments) + "gave " + show(*entries));
    } else {
        FUZZ_CHECK(read == QStringList{arguments.constFirst()}, show(read));
        const QString text = QString::fromUtf8(listFile);
        for (const QString &entry : *entries)
            FUZZ_CHECK(!entry.contains(u'\n') && !entry.contains(u'\r'), show(*entries));
        FUZZ_CHECK(entries->join(u'\n') == linesOf(text), show(*entries));
    }

    // A list file that cannot be read gives its reason.
    const Result<QStringList> refused = EntriesFromArguments(
        arguments,
        [](const QString &) -> Result<QByteArray> { return Failure{QStringLiteral("no")}; });
    FUZZ_CHECK(read.isEmpty() ? bool(refused) : !refused && refused.error() == QStringLiteral("no"),
               show(arguments));

    const QString folder = QStringLiteral("/nowhere/typed here");
    const QStringList absolute = AbsoluteEntries(*entries, folder);
    FUZZ_CHECK(absolute.size() == entries->size(), show(*entries));
    const QStringList exts = InputExtensions();
    for (qsizetype i = 0; i < absolute.size(); ++i) {
        const QString &path = absolute[i];
        if (entries->at(i).isEmpty()) {
            FUZZ_CHECK(path.isEmpty(), show(*entries));
            continue;
        }
        FUZZ_CHECK(
            QDir::isAbsolutePath(path) && path.startsWith(u'/') && QDir::cleanPath(path) == path,
            entries->at(i).toStdString() + " became " + path.toStdString());
        if (i < 16)
            (void)CommandLineEntryKind(path, exts);
    }
    return 0;
}
