// The INI reader and writer (platform/Ini.h) as a round trip. The input is a file's bytes, then
// after NUL bytes a section, a key and a value to write (each optional: by default a key of the
// file and the value it holds). Whatever the file holds: a value written reads back as written
// (up to its first line break and 2047 characters), the value read and written back reads the
// same again, and every other key of the file reads as it did before.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "platform/Ini.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzInput.h"

namespace ini = platform::ini;

namespace {

// A default that no file holds, so that a missing key is told from an empty one.
const QString kMissing = QStringLiteral("\x01missing");

const QString &iniPath() {
    static const QString path = fuzz::scratchFile(QStringLiteral("fuzz.ini"));
    return path;
}

void writeBytes(const QByteArray &bytes) {
    QFile file(iniPath());
    FUZZ_CHECK(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "cannot write the fuzz file");
}

// Without the blanks (spaces and tabs) around it, as the reader trims a name.
QString blankTrimmed(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.sliced(first, last - first);
}

// The names that the program itself could use: one line, no "=", and a key that does not read
// as a comment or a section.
bool usableSection(const QString &name) {
    return !name.contains(u'\n') && !name.contains(u'\r');
}
bool usableKey(const QString &name) {
    const QString trimmed = blankTrimmed(name);
    return usableSection(name) && !name.contains(u'=') && !trimmed.startsWith(u';') &&
           !trimmed.startsWith(u'[');
}

struct Name {
    QString section;
    QString key;
};

// The sections and keys that the file's lines name, roughly: enough to look at the keys that a
// write must leave alone.
std::vector<Name> namesIn(const QByteArray &bytes) {
    std::vector<Name> names;
    QString section;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = blankTrimmed(QString::fromUtf8(raw));
        if (line.startsWith(u'[') && line.lastIndexOf(u']') > 0) {
            section = blankTrimmed(line.mid(1, line.lastIndexOf(u']') - 1));
        } else if (const qsizetype equals = line.indexOf(u'='); equals > 0) {
            const QString key = blankTrimmed(line.first(equals));
            if (usableSection(section) && usableKey(key))
                names.push_back({section, key});
        }
        if (names.size() >= 64)
            break;
    }
    return names;
}

bool sameName(const QString &a, const QString &b) {
    return blankTrimmed(a).compare(blankTrimmed(b), Qt::CaseInsensitive) == 0;
}

// What a written value reads back as: its first line, at most 2047 characters (a character
// outside the Basic Multilingual Plane counted once).
QString asRead(const QString &value) {
    QString line = value;
    const qsizetype lf = line.indexOf(u'\n');
    const qsizetype cr = line.indexOf(u'\r');
    qsizetype cut = line.size();
    if (lf >= 0)
        cut = lf;
    if (cr >= 0 && cr < cut)
        cut = cr;
    line.truncate(cut);
    qsizetype units = 0;
    for (int count = 0; count < ini::kMaxValueLength && units < line.size(); ++count)
        units += line[units].isHighSurrogate() && units + 1 < line.size() ? 2 : 1;
    return line.first(units);
}

std::string show(const QString &text) {
    return "'" + text.toStdString() + "'";
}

void writeAndCheck(const QString &section,
                   const QString &key,
                   const QString &value,
                   const std::vector<std::pair<Name, QString>> &before) {
    const QString &path = iniPath();
    const Result<void> written = ini::writeString(path, section, key, value);
    FUZZ_CHECK(written, "the write of [" + section.toStdString() + "] " + key.toStdString() +
                            " failed: " + written.error().toStdString());
    const QString read = ini::readString(path, section, key, kMissing);
    FUZZ_CHECK(read == asRead(value), "[" + section.toStdString() + "] " + key.toStdString() +
                                          " written as " + show(value) + " reads as " + show(read));
    for (const auto &[name, was] : before) {
        if (sameName(name.section, section) && sameName(name.key, key))
            continue;
        const QString now = ini::readString(path, name.section, name.key, kMissing);
        FUZZ_CHECK(now == was, "writing [" + section.toStdString() + "] " + key.toStdString() +
                                   " changed [" + name.section.toStdString() + "] " +
                                   name.key.toStdString() + " from " + show(was) + " to " +
                                   show(now));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::string> parts = fuzz::splitAtNul(data, size);
    const QByteArray file = QByteArray::fromStdString(parts[0]);
    const std::vector<Name> names = namesIn(file);
    const auto part = [&](size_t i, const QString &fallback) {
        return i < parts.size() ? QString::fromStdString(parts[i]) : fallback;
    };
    const Name first =
        names.empty() ? Name{QStringLiteral("Main"), QStringLiteral("Key")} : names.front();
    const QString section = part(1, first.section);
    const QString key = part(2, first.key);
    if (!usableSection(section) || !usableKey(key))
        return 0;

    writeBytes(file);
    const QString &path = iniPath();
    std::vector<std::pair<Name, QString>> before;
    for (const Name &name : names)
        before.emplace_back(name, ini::readString(path, name.section, name.key, kMissing));
    const QString held = ini::readString(path, section, key, kMissing);
    // The integer rule reads what it wrote.
    const int number = ini::readInteger(path, section, key, 0);
    FUZZ_CHECK(ini::parseInteger(QString::number(number), ~number) == number,
               std::to_string(number));

    // The value held, written back as it was read, reads the same.
    if (held != kMissing)
        writeAndCheck(section, key, held, before);
    // Then the value given: the file as it is now is the one whose other keys must stay.
    if (parts.size() > 3) {
        std::vector<std::pair<Name, QString>> now;
        for (const auto &[name, was] : before)
            now.emplace_back(name, ini::readString(path, name.section, name.key, kMissing));
        writeAndCheck(section, key, part(3, QString()), now);
    }
    return 0;
}
