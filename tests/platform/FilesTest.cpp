#include "platform/Files.h"

#include "../common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(RenameFile, MovesTheBytesAndNeverReplacesAFile) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b"), c = dir.filePath("c");
    ASSERT_NO_FATAL_FAILURE(writeFile(a, "first"));
    ASSERT_NO_FATAL_FAILURE(writeFile(b, "second"));
    QString error;
    EXPECT_FALSE(platform::files::renameFile(a, b, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(a), "first");
    EXPECT_EQ(readFile(b), "second");

    EXPECT_TRUE(platform::files::renameFile(a, c, &error));
    EXPECT_EQ(readFile(a), "<missing>");
    EXPECT_EQ(readFile(c), "first");

    error.clear();
    EXPECT_FALSE(platform::files::renameFile(a, dir.filePath("d"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
