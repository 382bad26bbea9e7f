#include "app/CommandLine.h"

#include "platform/Paths.h"

#include <QDir>

QStringList SplitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QStringList AbsoluteEntries(const QStringList &entries, const QString &folder) {
    QStringList absolute;
    const QDir base(folder);
    for (const QString &entry : entries)
        absolute.append(entry.isEmpty() ? entry : QDir::cleanPath(base.absoluteFilePath(entry)));
    return absolute;
}

Result<QStringList> EntriesFromArguments(const QStringList &arguments, const ReadFile &readFile) {
    if (arguments.isEmpty())
        return QStringList();
    const QString &first = arguments.constFirst();
    if (platform::ExtractFileExt(first).toLower() != QStringLiteral(".tmp"))
        return arguments;
    const Result<QByteArray> bytes = readFile(first);
    if (!bytes)
        return Failure{bytes.error()};
    return SplitLines(QString::fromUtf8(*bytes));
}
