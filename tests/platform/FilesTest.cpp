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
    const Result<void> ontoAFile = platform::files::renameFile(a, b);
    ASSERT_FALSE(ontoAFile);
    EXPECT_EQ(ontoAFile.error(), b + " already exists");
    EXPECT_EQ(readFile(a), "first");
    EXPECT_EQ(readFile(b), "second");

    EXPECT_TRUE(platform::files::renameFile(a, c));
    EXPECT_EQ(readFile(a), "<missing>");
    EXPECT_EQ(readFile(c), "first");

    const Result<void> gone = platform::files::renameFile(a, dir.filePath("d"));
    ASSERT_FALSE(gone);
    EXPECT_FALSE(gone.error().isEmpty());
}

// Each operation that the system refuses gives a reason; one under a regular file fails for
// root too.
TEST(FileOperations, ARefusalComesBackWithItsReason) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plain");
    ASSERT_NO_FATAL_FAILURE(writeFile(file, "bytes"));
    const QString underFile = file + "/inside";

    const Result<void> folder = platform::files::createFolder(underFile);
    ASSERT_FALSE(folder);
    EXPECT_TRUE(folder.error().startsWith("Unable to create the folder " + underFile + ": "))
        << folder.error().toStdString();
    EXPECT_TRUE(platform::files::createFolder(dir.filePath("new")));
    EXPECT_TRUE(platform::files::folderExists(dir.filePath("new")));

    const Result<void> deleted = platform::files::deleteFile(underFile);
    ASSERT_FALSE(deleted);
    EXPECT_TRUE(deleted.error().startsWith("Unable to delete " + underFile + ": "))
        << deleted.error().toStdString();
    EXPECT_TRUE(platform::files::deleteFile(file));
    EXPECT_FALSE(platform::files::fileExists(file));

    const Result<QByteArray> missing = platform::files::readAll(file);
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());
    ASSERT_NO_FATAL_FAILURE(writeFile(file, "back"));
    const Result<QByteArray> bytes = platform::files::readAll(file);
    ASSERT_TRUE(bytes) << bytes.error().toStdString();
    EXPECT_EQ(*bytes, "back");
}

}  // namespace
