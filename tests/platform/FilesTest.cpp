/*
 * Exercises the platform::files helpers, each test in its own QTemporaryDir. It covers renaming
 * that never overwrites, replacing that overwrites a file but not a folder, folder and file
 * operations whose refusals carry the system's reason, recursive removal that leaves linked
 * targets alone, and file stamps. writeFile and readFile set up and inspect contents with plain
 * QFile, so the helpers are only judged by their Result or stamp and by the bytes left on disk.
 * Failures come back as Result errors whose text is compared by prefix, or exactly where the
 * message is fixed.
 */
#include "platform/Files.h"

#include "../common/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Uses ASSERT, so callers wrap it in ASSERT_NO_FATAL_FAILURE. WriteOnly truncates an existing
// file, and the QFile destructor closes and flushes it.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives "<missing>" when the file cannot be opened, so absence can be compared like contents.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(RenameFile, MovesTheBytesAndNeverReplacesAFile) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b"), c = dir.filePath("c");
    ASSERT_NO_FATAL_FAILURE(writeFile(a, "first"));
    ASSERT_NO_FATAL_FAILURE(writeFile(b, "second"));
    // Renaming onto an existing b fails with the fixed text "<b> already exists", and both files
    // keep their bytes.
    const Result<void> ontoAFile = platform::files::renameFile(a, b);
    ASSERT_FALSE(ontoAFile);
    EXPECT_EQ(ontoAFile.error(), b + " already exists");
    EXPECT_EQ(readFile(a), "first");
    EXPECT_EQ(readFile(b), "second");

    EXPECT_TRUE(platform::files::renameFile(a, c));
    EXPECT_EQ(readFile(a), "<missing>");
    EXPECT_EQ(readFile(c), "first");

    // a was moved in the step before, so the source is missing; only a non-empty reason is
    // required.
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
    // A path under a regular file is refused whatever the permissions, so the failures below hold
    // even when run as root.
    const QString underFile = file + "/inside";

    const Result<void> folder = platform::files::createFolder(underFile);
    ASSERT_FALSE(folder);
    // The fixed prefix is followed by the system's reason, which is not compared.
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

    // The file was deleted just above, so reading it must fail.
    const Result<QByteArray> missing = platform::files::readAll(file);
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());
    ASSERT_NO_FATAL_FAILURE(writeFile(file, "back"));
    const Result<QByteArray> bytes = platform::files::readAll(file);
    ASSERT_TRUE(bytes) << bytes.error().toStdString();
    EXPECT_EQ(*bytes, "back");
}

TEST(ReplaceFile, ReplacesAFileInOneRenameButNeverAFolder) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b"), folder = dir.filePath("folder");
    ASSERT_NO_FATAL_FAILURE(writeFile(a, "new"));
    ASSERT_NO_FATAL_FAILURE(writeFile(b, "earlier"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    // Replacing a folder fails with the rename's source and target in the message, and the source
    // keeps its bytes.
    const Result<void> ontoFolder = platform::files::replaceFile(a, folder);
    ASSERT_FALSE(ontoFolder);
    EXPECT_TRUE(ontoFolder.error().startsWith("Unable to rename " + a + " to " + folder + ": "))
        << ontoFolder.error().toStdString();
    EXPECT_EQ(readFile(a), "new");

    const Result<void> replaced = platform::files::replaceFile(a, b);
    ASSERT_TRUE(replaced) << replaced.error().toStdString();
    EXPECT_EQ(readFile(a), "<missing>");
    EXPECT_EQ(readFile(b), "new");
    // a was renamed away, so a second replace has no source.
    EXPECT_FALSE(platform::files::replaceFile(a, b)) << "nothing left to rename";
}

TEST(RemoveFolder, DeletesEverythingInsideButNeverFollowsALink) {
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("gone/sub/deeper"));
    ASSERT_TRUE(root.mkdir("elsewhere"));
    ASSERT_NO_FATAL_FAILURE(writeFile(dir.filePath("elsewhere/kept"), "kept"));
    // A dotfile must be removed too, or the folder could not go.
    ASSERT_NO_FATAL_FAILURE(writeFile(dir.filePath("gone/.hidden"), "x"));
    ASSERT_NO_FATAL_FAILURE(writeFile(dir.filePath("gone/sub/deeper/file"), "x"));
    // A link inside the folder pointing elsewhere: removal must delete the link itself, not what
    // it points to.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("gone/link")));
    // A dangling link must be removable as well.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("gone/dangling")));

    const Result<void> removed = platform::files::removeFolder(dir.filePath("gone"));
    ASSERT_TRUE(removed) << removed.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
    // The link's target survives, so the removal did not follow it.
    EXPECT_EQ(readFile(dir.filePath("elsewhere/kept")), "kept");

    // Removing the folder again fails, with the folder's path in the message.
    const Result<void> missing = platform::files::removeFolder(dir.filePath("gone"));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().startsWith("Unable to delete the folder " + dir.filePath("gone")))
        << missing.error().toStdString();
}

// A file's stamp tells it from the same name after a write of the same size, a cut and a
// replacement, and stays as it is while nothing happens to the file.
TEST(FileStamp, ChangesWithEveryChangeOfTheFileAndOnlyThen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("clip.mp4");
    writeFile(file, "twelve bytes");
    const std::optional<platform::files::FileStamp> added = platform::files::fileStamp(file);
    ASSERT_TRUE(added);
    // "twelve bytes" is 12 characters.
    EXPECT_EQ(added->size, 12);
    EXPECT_EQ(platform::files::fileStamp(file), added);
    (void)readFile(file);
    EXPECT_EQ(platform::files::fileStamp(file), added) << "reading is no change";

    // Each change is applied in turn, and its stamp is compared with the one taken before it, not
    // with the first.
    const struct {
        const char *what;
        std::function<void()> change;
    } changes[] = {
        {"written again, the same size",
         [&] {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Same size as before, so size alone cannot tell the change; the time is moved 5
             // seconds ahead.
             ASSERT_EQ(f.write("TWELVE BYTES"), 12);
             // Written a moment later, however coarse the file system's clock.
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                       QFileDevice::FileModificationTime));
         }},
        {"cut short", [&] { ASSERT_TRUE(QFile::resize(file, 5)); }},
        {"replaced by another of the same size and time, as a safe save does",
         [&] {
             const QString other = dir.filePath("other");
             // The new file matches the old one's size exactly.
             writeFile(other, QByteArray(QFileInfo(file).size(), 'x'));
             QFile f(other);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // It is given the same modification time too, so the stamp must still tell the
             // replacement apart.
             ASSERT_TRUE(
                 f.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime));
             f.close();
             ASSERT_TRUE(platform::files::replaceFile(other, file));
         }},
    };
    std::optional<platform::files::FileStamp> before = added;
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        // The lambdas' ASSERTs only return from the lambda; this wrapper stops the loop on such a
        // failure.
        ASSERT_NO_FATAL_FAILURE(c.change());
        const std::optional<platform::files::FileStamp> after = platform::files::fileStamp(file);
        ASSERT_TRUE(after);
        EXPECT_NE(after, before);
        before = after;
    }
    ASSERT_TRUE(QFile::remove(file));
    // A missing file has no stamp.
    EXPECT_EQ(platform::files::fileStamp(file), std::nullopt);
}

}  // namespace
