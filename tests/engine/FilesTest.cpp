#include "engine/Files.h"

#include "../common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using engine::OverwritePolicy;

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

class JobFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    QTemporaryDir m_dir;
};

TEST(IntermediateFile, IsNamedByTheRowPosition) {
    EXPECT_EQ(engine::IntermediateFile("/t/", 0), "/t/0.avi");
    EXPECT_EQ(engine::IntermediateFile("/t/", 12), "/t/12.avi");
}

TEST_F(JobFiles, TempFolderRules) {
    QDir(m_dir.path()).mkdir("app");
    QDir(m_dir.path()).mkdir("there");
    ASSERT_NO_FATAL_FAILURE(writeFile(path("plain"), "x"));
    const QString app = path("app/");
    struct Case {
        const char *name;
        QString setting;
        QString folder;
    };
    const Case cases[] = {
        {"existing, separator added", path("there"), path("there/")},
        {"existing with its separator", path("there/"), path("there/")},
        {"missing last level is created", path("new"), path("new/")},
        {"missing parent: the application's temp", path("no/such"), app + "temp/"},
        {"a file in the way: the application's temp", path("plain"), app + "temp/"},
        {"empty setting: the application's temp", "", app + "temp/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QString> temp = engine::PrepareTempFolder(c.setting, app);
        ASSERT_TRUE(temp) << temp.error().toStdString();
        EXPECT_EQ(*temp, c.folder);
        EXPECT_TRUE(QFileInfo(*temp).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(JobFiles, NoTempFolderAtAllGivesTheReason) {
    // The application "folder" is a file, so even its temp folder cannot be made: a failure
    // that root meets too.
    ASSERT_NO_FATAL_FAILURE(writeFile(path("app"), "x"));
    const Result<QString> temp = engine::PrepareTempFolder(path("no/such"), path("app/"));
    ASSERT_FALSE(temp);
    EXPECT_TRUE(temp.error().contains(path("app/temp"))) << temp.error().toStdString();
}

TEST_F(JobFiles, OutputTargetUnderEachPolicy) {
    struct Case {
        const char *name;
        QStringList existing;
        QString output;
        OverwritePolicy overwrite;
        QString target;
    };
    const Case cases[] = {
        {"nothing there, Rename", {}, "movie.avi", OverwritePolicy::Rename, "movie.avi"},
        {"taken, Rename gives _1",
         {"movie.avi"},
         "movie.avi",
         OverwritePolicy::Rename,
         "movie_1.avi"},
        {"_1 taken gives _2",
         {"movie.avi", "movie_1.avi"},
         "movie.avi",
         OverwritePolicy::Rename,
         "movie_2.avi"},
        {"first gap is used",
         {"movie.avi", "movie_1.avi", "movie_3.avi"},
         "movie.avi",
         OverwritePolicy::Rename,
         "movie_2.avi"},
        {"the extension comes from the profile",
         {"movie.AVI"},
         "movie.AVI",
         OverwritePolicy::Rename,
         "movie_1.avi"},
        {"taken, Overwrite", {"movie.avi"}, "movie.avi", OverwritePolicy::Overwrite, "movie.avi"},
        {"taken, Ask (answered Yes)",
         {"movie.avi"},
         "movie.avi",
         OverwritePolicy::Ask,
         "movie.avi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString &name : c.existing)
            ASSERT_NO_FATAL_FAILURE(writeFile(dir.path() + "/" + name, "old"));
        EXPECT_EQ(engine::OutputTarget(dir.path() + "/" + c.output, ".avi", c.overwrite),
                  dir.path() + "/" + c.target);
    }
}

TEST_F(JobFiles, AnEarlierOutputIsRestoredByteForByte) {
    const QByteArray earlier("earlier output \0 with a zero byte", 33);
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), earlier));
    engine::EarlierOutput aside;
    const Result<void> moved = aside.moveAside(path("movie.avi"));
    ASSERT_TRUE(moved) << moved.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("movie.avi")));
    EXPECT_EQ(QFileInfo(aside.asideName()).path(), m_dir.path());
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "incomplete"));
    EXPECT_TRUE(aside.restore());
    EXPECT_EQ(readFile(path("movie.avi")), earlier);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"movie.avi"});
}

TEST_F(JobFiles, AnEarlierOutputGoesOnlyAfterSuccess) {
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "earlier"));
    engine::EarlierOutput aside;
    ASSERT_TRUE(aside.moveAside(path("movie.avi")));
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "new"));
    EXPECT_TRUE(aside.discard());
    EXPECT_EQ(readFile(path("movie.avi")), "new");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"movie.avi"});
}

TEST_F(JobFiles, NoEarlierOutputMovesNothing) {
    engine::EarlierOutput aside;
    EXPECT_TRUE(aside.moveAside(path("movie.avi")));
    EXPECT_TRUE(aside.asideName().isEmpty());
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "incomplete"));
    EXPECT_TRUE(aside.restore());
    EXPECT_EQ(readFile(path("movie.avi")), "incomplete");
}

TEST_F(JobFiles, TheAsideNameNeverReplacesAnotherFile) {
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "earlier"));
    ASSERT_NO_FATAL_FAILURE(writeFile(path(".movie.avi.earlier"), "someone else's"));
    engine::EarlierOutput aside;
    ASSERT_TRUE(aside.moveAside(path("movie.avi")));
    EXPECT_EQ(readFile(path(".movie.avi.earlier")), "someone else's");
    EXPECT_TRUE(aside.restore());
    EXPECT_EQ(readFile(path("movie.avi")), "earlier");
}

// When the earlier file cannot get its name back, the reason says where it is kept. The refusal
// meets root too: a folder in the way is no file that deleting or renaming could replace.
TEST_F(JobFiles, ARefusedRestoreSaysWhereTheEarlierFileIs) {
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "earlier"));
    engine::EarlierOutput aside;
    ASSERT_TRUE(aside.moveAside(path("movie.avi")));
    const QString kept = aside.asideName();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("movie.avi"));
    const Result<void> restored = aside.restore();
    ASSERT_FALSE(restored);
    EXPECT_TRUE(
        restored.error().startsWith("Unable to give " + path("movie.avi") + " its name back ("))
        << restored.error().toStdString();
    EXPECT_TRUE(restored.error().endsWith("; the earlier file is kept as " + kept))
        << restored.error().toStdString();
    EXPECT_EQ(readFile(kept), "earlier");
    EXPECT_TRUE(aside.restore()) << "nothing is left to restore";
}

TEST_F(JobFiles, ARefusedDiscardIsReported) {
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "earlier"));
    engine::EarlierOutput aside;
    ASSERT_TRUE(aside.moveAside(path("movie.avi")));
    // A folder under the aside name: no file delete removes it, for root neither.
    const QString kept = aside.asideName();
    ASSERT_TRUE(QFile::remove(kept));
    ASSERT_TRUE(QDir().mkdir(kept));
    const Result<void> discarded = aside.discard();
    ASSERT_FALSE(discarded);
    EXPECT_TRUE(discarded.error().startsWith("Unable to delete " + kept + ": "))
        << discarded.error().toStdString();
}

}  // namespace
