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
        const engine::TempFolder temp = engine::PrepareTempFolder(c.setting, app);
        EXPECT_EQ(temp.folder, c.folder);
        EXPECT_TRUE(temp.error.isEmpty());
        EXPECT_TRUE(QFileInfo(temp.folder).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(JobFiles, NoTempFolderAtAllGivesTheReason) {
    // The application "folder" is a file, so even its temp folder cannot be made: a failure
    // that root meets too.
    ASSERT_NO_FATAL_FAILURE(writeFile(path("app"), "x"));
    const engine::TempFolder temp = engine::PrepareTempFolder(path("no/such"), path("app/"));
    EXPECT_TRUE(temp.folder.isEmpty());
    EXPECT_TRUE(temp.error.contains(path("app/temp"))) << temp.error.toStdString();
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
    QString error;
    ASSERT_TRUE(aside.moveAside(path("movie.avi"), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("movie.avi")));
    EXPECT_EQ(QFileInfo(aside.asideName()).path(), m_dir.path());
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "incomplete"));
    aside.restore();
    EXPECT_EQ(readFile(path("movie.avi")), earlier);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"movie.avi"});
}

TEST_F(JobFiles, AnEarlierOutputGoesOnlyAfterSuccess) {
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "earlier"));
    engine::EarlierOutput aside;
    QString error;
    ASSERT_TRUE(aside.moveAside(path("movie.avi"), &error));
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "new"));
    aside.discard();
    EXPECT_EQ(readFile(path("movie.avi")), "new");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"movie.avi"});
}

TEST_F(JobFiles, NoEarlierOutputMovesNothing) {
    engine::EarlierOutput aside;
    QString error;
    EXPECT_TRUE(aside.moveAside(path("movie.avi"), &error));
    EXPECT_TRUE(aside.asideName().isEmpty());
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "incomplete"));
    aside.restore();
    EXPECT_EQ(readFile(path("movie.avi")), "incomplete");
}

TEST_F(JobFiles, TheAsideNameNeverReplacesAnotherFile) {
    ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), "earlier"));
    ASSERT_NO_FATAL_FAILURE(writeFile(path(".movie.avi.earlier"), "someone else's"));
    engine::EarlierOutput aside;
    QString error;
    ASSERT_TRUE(aside.moveAside(path("movie.avi"), &error));
    EXPECT_EQ(readFile(path(".movie.avi.earlier")), "someone else's");
    aside.restore();
    EXPECT_EQ(readFile(path("movie.avi")), "earlier");
}

}  // namespace
