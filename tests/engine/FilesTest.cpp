/*
 * Checks the engine's file handling: job ids, work folders for intermediates, the choice of a temp
 * folder, the output name under each overwrite policy, partial outputs kept hidden beside their
 * target until they are committed or discarded, and the removal of what dead programs left behind.
 * Each JobFiles test works in its own QTemporaryDir, which goes with everything in it when the
 * test ends. The helpers write and read whole files, and a file that cannot be opened reads as
 * "<missing>", so an absent file compares like any content.
 */
#include "engine/Files.h"

#include "../common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using engine::OverwritePolicy;

// ASSERT can only stop a void function, so callers wrap this in ASSERT_NO_FATAL_FAILURE to end the
// test too. The file is closed, and so written out, as it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// "<missing>" stands for a file that cannot be opened, so tests can expect absence with EXPECT_EQ.
QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

class JobFiles : public testing::Test {
protected:
    // Without a valid temporary folder every path below would point nowhere.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    QTemporaryDir m_dir;
};

// An id is "splicora-", the process id, "-" and eight more characters. With process 4321 the
// prefix "splicora-4321-" has 14 characters, so the id has 22.
TEST(JobId, NamesTheProcessAndIsNewEachTime) {
    const QString first = engine::NewJobId();
    EXPECT_TRUE(first.startsWith(QStringLiteral("splicora-%1-").arg(getpid())))
        << first.toStdString();
    EXPECT_EQ(first.size(), QStringLiteral("splicora-%1-").arg(getpid()).size() + 8);
    EXPECT_NE(engine::NewJobId(), first);
}

TEST_F(JobFiles, AWorkFolderHoldsTheIntermediatesAndGoesWithAllItHolds) {
    ASSERT_NO_FATAL_FAILURE(writeFile(path("0.avi"), "the user's own"));
    // The base passed in already ends in "/", and path() keeps a trailing "/". intermediateFile(n)
    // is that path plus n and ".avi", for example 12 gives "splicora-1-0000abcd/12.avi".
    Result<engine::WorkFolder> work =
        engine::WorkFolder::create(m_dir.path() + "/", "splicora-1-0000abcd");
    ASSERT_TRUE(work) << work.error().toStdString();
    EXPECT_EQ(work->path(), path("splicora-1-0000abcd/"));
    EXPECT_EQ(work->intermediateFile(0), path("splicora-1-0000abcd/0.avi"));
    EXPECT_EQ(work->intermediateFile(12), path("splicora-1-0000abcd/12.avi"));
    ASSERT_NO_FATAL_FAILURE(writeFile(work->intermediateFile(0), "intermediate"));
    // A subfolder with a file in it shows that remove() takes everything under the folder.
    ASSERT_TRUE(QDir(work->path()).mkdir("sub"));
    ASSERT_NO_FATAL_FAILURE(writeFile(work->path() + "sub/x", "x"));
    // Another program's look finds it locked.
    const Result<void> leftovers = engine::RemoveLeftoverWorkFolders(m_dir.path());
    EXPECT_TRUE(leftovers) << leftovers.error().toStdString();
    // The live folder's intermediate is still there after the leftover sweep.
    EXPECT_TRUE(QFileInfo(work->intermediateFile(0)).isFile());

    const Result<void> removed = work->remove();
    EXPECT_TRUE(removed) << removed.error().toStdString();
    // Only the user's "0.avi" beside the folder remains, with its content unchanged, though it has
    // the same name as the intermediate that went.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"0.avi"});
    EXPECT_EQ(readFile(path("0.avi")), "the user's own");
    // Removing an already removed folder still succeeds.
    EXPECT_TRUE(work->remove()) << "nothing is left to remove";
}

TEST_F(JobFiles, AWorkFolderIsNeverAnExistingOne) {
    // A folder of the same name already exists, with someone's file in it.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("splicora-1-0000abcd"));
    ASSERT_NO_FATAL_FAILURE(writeFile(path("splicora-1-0000abcd/0.avi"), "someone's"));
    const Result<engine::WorkFolder> work =
        engine::WorkFolder::create(m_dir.path() + "/", "splicora-1-0000abcd");
    // create refuses it, names the path in the error and leaves the file as it was.
    ASSERT_FALSE(work);
    EXPECT_TRUE(work.error().contains(path("splicora-1-0000abcd"))) << work.error().toStdString();
    EXPECT_EQ(readFile(path("splicora-1-0000abcd/0.avi")), "someone's");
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
    // A setting that exists gets its separator added. A missing last level is created. A missing
    // parent, a file in the way or an empty setting all fall back to the given application temp
    // folder, which is created then.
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
        const Result<QString> temp = engine::PrepareTempFolder(c.setting, app + "temp/");
        ASSERT_TRUE(temp) << temp.error().toStdString();
        EXPECT_EQ(*temp, c.folder);
        EXPECT_TRUE(QFileInfo(*temp).isDir());
    }
    // The missing parent "no" was not created along the way, so only one level is ever made.
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(JobFiles, NoTempFolderAtAllGivesTheReason) {
    // The application "folder" is a file, so even its temp folder cannot be made: a failure
    // that root meets too.
    ASSERT_NO_FATAL_FAILURE(writeFile(path("app"), "x"));
    const Result<QString> temp = engine::PrepareTempFolder(path("no/such"), path("app/temp/"));
    ASSERT_FALSE(temp);
    // The error names the fallback folder that could not be made.
    EXPECT_TRUE(temp.error().contains(path("app/temp"))) << temp.error().toStdString();
}

TEST_F(JobFiles, OutputTargetUnderEachPolicy) {
    // 125 "ü" of two UTF-8 bytes each make 250 bytes of stem.
    const QString longStem(125, QChar(0x00FC));
    struct Case {
        const char *name;
        QStringList existing;
        QString output;
        OverwritePolicy overwrite;
        QString target;
    };
    // Under Rename the first free number from 1 is used, filling a gap. The numbered name takes
    // the extension passed in, not the output's own, so "movie.AVI" gives "movie_1.avi". Overwrite
    // and Ask both return the name as given.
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
        // 125 two-byte characters, an "x" and ".avi" make a name of 255 bytes, as long as a
        // name may be: the number takes the place of the "x" and of a whole "ü", never half of one.
        {"a name of 255 bytes gives up its end to the number",
         {longStem + "x.avi"},
         longStem + "x.avi",
         OverwritePolicy::Rename,
         longStem.chopped(1) + "_1.avi"},
        {"and the next number too",
         {longStem + "x.avi", longStem.chopped(1) + "_1.avi"},
         longStem + "x.avi",
         OverwritePolicy::Rename,
         longStem.chopped(1) + "_2.avi"},
        {"taken, Overwrite", {"movie.avi"}, "movie.avi", OverwritePolicy::Overwrite, "movie.avi"},
        {"taken, Ask (answered Yes)",
         {"movie.avi"},
         "movie.avi",
         OverwritePolicy::Ask,
         "movie.avi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so files made for one case do not reach the next.
        QTemporaryDir dir;
        for (const QString &name : c.existing)
            ASSERT_NO_FATAL_FAILURE(writeFile(dir.path() + "/" + name, "old"));
        // For the long name: 250 + 1 + 4 = 255 bytes. "_1" needs two bytes, so the "x" and one
        // whole "ü" go, and 248 + 2 + 4 = 254 bytes.
        EXPECT_EQ(engine::OutputTarget(dir.path() + "/" + c.output, ".avi", c.overwrite),
                  dir.path() + "/" + c.target);
    }
}

struct PartialCase {
    const char *name;
    QString target;
    QString partial;
};

// A partial is named ".", the target's name, ".", the job id, ".partial" and the target's last
// extension, or no extension if it has none. In the long case, ".x", 110 "ß" (220 bytes), the 20
// bytes of ".splicora-7-0000abcd", ".partial" and ".mp4" make 254 bytes. One more "ß" would make
// 256, and the target's own ".mp4" is cut away with the 15 "ß".
TEST_F(JobFiles, APartialOutputIsHiddenBesideItsTargetWithItsExtension) {
    const PartialCase cases[] = {
        {"an extension", "movie.avi", ".movie.avi.splicora-7-0000abcd.partial.avi"},
        {"two dots", "my.movie.mp4", ".my.movie.mp4.splicora-7-0000abcd.partial.mp4"},
        {"no extension", "movie", ".movie.splicora-7-0000abcd.partial"},
        // A name of 255 bytes: the partial name keeps 255 too, the target's name cut short by
        // whole characters (a "ß" is two bytes) and the extension kept.
        {"255 bytes", "x" + QString(125, u'ß') + ".mp4",
         ".x" + QString(110, u'ß') + ".splicora-7-0000abcd.partial.mp4"},
    };
    for (const PartialCase &c : cases) {
        SCOPED_TRACE(c.name);
        Result<engine::PartialOutput> partial =
            engine::PartialOutput::create(path(c.target), "splicora-7-0000abcd");
        ASSERT_TRUE(partial) << partial.error().toStdString();
        EXPECT_EQ(partial->path(), path(c.partial));
        // The partial exists, empty, as soon as it is created, and discard() removes it.
        EXPECT_EQ(readFile(partial->path()), "");
        EXPECT_TRUE(partial->discard());
        EXPECT_EQ(readFile(path(c.partial)), "<missing>");
    }
}

TEST_F(JobFiles, OnlyACommittedPartialReplacesTheEarlierFileByteForByte) {
    // The length 33 keeps the zero byte and what follows it, which a plain C string would cut off.
    const QByteArray earlier("earlier output \0 with a zero byte", 33);
    // The discarded pass runs first. Each pass writes the earlier file anew before making its
    // partial.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        ASSERT_NO_FATAL_FAILURE(writeFile(path("movie.avi"), earlier));
        Result<engine::PartialOutput> partial =
            engine::PartialOutput::create(path("movie.avi"), "splicora-7-0000abcd");
        ASSERT_TRUE(partial) << partial.error().toStdString();
        ASSERT_NO_FATAL_FAILURE(writeFile(partial->path(), "new"));
        EXPECT_EQ(readFile(path("movie.avi")), earlier) << "untouched while the run goes on";
        const Result<void> ended = commit ? partial->commit() : partial->discard();
        ASSERT_TRUE(ended) << ended.error().toStdString();
        EXPECT_EQ(readFile(path("movie.avi")), commit ? QByteArray("new") : earlier);
        // Committed or discarded, the partial itself is gone and only the target is left.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"movie.avi"});
    }
}

TEST_F(JobFiles, APartialNeverReplacesAnotherFileAndARefusedCommitIsReported) {
    ASSERT_NO_FATAL_FAILURE(
        writeFile(path(".movie.avi.splicora-7-0000abcd.partial.avi"), "someone else's"));
    const Result<engine::PartialOutput> taken =
        engine::PartialOutput::create(path("movie.avi"), "splicora-7-0000abcd");
    // An existing file under the partial's name makes create fail, and that file stays as it was.
    ASSERT_FALSE(taken);
    EXPECT_EQ(readFile(path(".movie.avi.splicora-7-0000abcd.partial.avi")), "someone else's");

    // A folder under the target's name: no rename of a file replaces it, for root neither.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.avi"));
    Result<engine::PartialOutput> partial =
        engine::PartialOutput::create(path("folder.avi"), "splicora-7-0000abcd");
    ASSERT_TRUE(partial) << partial.error().toStdString();
    const Result<void> committed = partial->commit();
    ASSERT_FALSE(committed);
    // The error starts with both paths, then the system's reason.
    EXPECT_TRUE(committed.error().startsWith("Unable to rename " + partial->path() + " to " +
                                             path("folder.avi") + ": "))
        << committed.error().toStdString();
    EXPECT_TRUE(QFileInfo(path("folder.avi")).isDir());
}

// What a program that is gone left behind, beside what must stay: the user's files, look-alikes,
// and what a running program holds.
TEST_F(JobFiles, LeftoversOfProgramsThatAreGoneAreRemovedAndNothingElse) {
    QDir dir(m_dir.path());
    // A dead program's leftovers are a folder with a lock file and an intermediate, and a partial
    // named with the same id.
    const QStringList dead = {"splicora-11-0000abcd", "splicora-12-deadbeef"};
    for (const QString &name : dead) {
        ASSERT_TRUE(dir.mkdir(name));
        ASSERT_NO_FATAL_FAILURE(writeFile(path(name + "/lock"), ""));
        ASSERT_NO_FATAL_FAILURE(writeFile(path(name + "/0.avi"), "intermediate"));
        ASSERT_NO_FATAL_FAILURE(writeFile(path(".out.avi." + name + ".partial.avi"), "partial"));
    }
    // A running program's: made by this process, locked by it.
    Result<engine::WorkFolder> live =
        engine::WorkFolder::create(m_dir.path() + "/", "splicora-13-00001234");
    ASSERT_TRUE(live);
    ASSERT_NO_FATAL_FAILURE(writeFile(live->intermediateFile(0), "live"));
    Result<engine::PartialOutput> livePartial =
        engine::PartialOutput::create(path("out.avi"), "splicora-13-00001234");
    ASSERT_TRUE(livePartial);
    ASSERT_NO_FATAL_FAILURE(writeFile(livePartial->path(), "live"));
    // Whatever else is there stays.
    const QStringList kept = {"0.avi",
                              "1.avi",
                              "lock",
                              "splicora-x-0000abcd",
                              ".out.avi.partial.avi",
                              "splicora-14-0000abcd.partial.avi",
                              ".out.avi.splicora-15-0000ABCD.partial.avi"};
    for (const QString &name : kept)
        ASSERT_NO_FATAL_FAILURE(writeFile(path(name), "the user's"));
    // A folder of the right name still without its lock file: its job is making it.
    ASSERT_TRUE(dir.mkdir("splicora-16-0000abcd"));
    ASSERT_TRUE(dir.mkdir("user folder"));

    // Folders are swept first, then partials. Both must succeed even with the files that stay.
    const Result<void> folders = engine::RemoveLeftoverWorkFolders(m_dir.path());
    EXPECT_TRUE(folders) << folders.error().toStdString();
    const Result<void> partials = engine::RemoveLeftoverPartials(m_dir.path());
    EXPECT_TRUE(partials) << partials.error().toStdString();

    // Besides what the user has, what stays is the live folder and partial, the folder without its
    // lock file, and the plain user folder.
    QStringList expected = kept;
    expected << "splicora-13-00001234" << QFileInfo(livePartial->path()).fileName()
             << "splicora-16-0000abcd"
             << "user folder";
    expected.sort();
    QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    EXPECT_EQ(entries, expected);
    for (const QString &name : kept)
        EXPECT_EQ(readFile(path(name)), "the user's") << name.toStdString();
    EXPECT_EQ(readFile(live->intermediateFile(0)), "live");
    EXPECT_EQ(readFile(livePartial->path()), "live");
}

}  // namespace
