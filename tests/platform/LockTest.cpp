#include "platform/Lock.h"

#include "../common/QtPrinters.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

using platform::FileLock;

// Whether the lock on path can be taken now; fails the test when the file cannot be opened.
bool lockable(const QString &path) {
    const Result<std::optional<FileLock>> lock = FileLock::tryExisting(path);
    EXPECT_TRUE(lock) << lock.error().toStdString();
    return lock && lock->has_value();
}

TEST(FileLock, IsHeldWhileTheObjectLivesAndOnlyOnANewFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lock");
    {
        Result<FileLock> held = FileLock::create(path);
        ASSERT_TRUE(held) << held.error().toStdString();
        EXPECT_TRUE(held->held());
        EXPECT_FALSE(lockable(path)) << "held through another descriptor of this very process";

        const Result<FileLock> again = FileLock::create(path);
        ASSERT_FALSE(again);
        EXPECT_TRUE(again.error().startsWith("Unable to lock " + path + ": "))
            << again.error().toStdString();

        FileLock moved = std::move(held).value();
        EXPECT_FALSE(lockable(path));
        moved.release();
        EXPECT_FALSE(moved.held());
        EXPECT_TRUE(lockable(path));
        EXPECT_TRUE(QFile::exists(path)) << "letting go keeps the file";
    }
    EXPECT_TRUE(lockable(path));

    const Result<std::optional<FileLock>> missing = FileLock::tryExisting(dir.filePath("none"));
    ASSERT_TRUE(missing) << missing.error().toStdString();
    EXPECT_FALSE(missing->has_value());
    EXPECT_FALSE(QFile::exists(dir.filePath("none"))) << "a look makes no file";

    const Result<FileLock> noFolder = FileLock::create(dir.filePath("no/such"));
    EXPECT_FALSE(noFolder);
}

// Another program holds the lock until it is killed: then the system lets go of it at once.
TEST(FileLock, DiesWithTheProcessThatHoldsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lock");
    QFile(path).open(QIODevice::WriteOnly);
    QProcess holder;
    // The shell locks its own descriptor, then becomes the sleep that keeps it.
    holder.start("sh", {"-c", "exec 9>>\"$1\" && flock -n 9 && exec sleep 30", "sh", path});
    ASSERT_TRUE(holder.waitForStarted());
    // Until the holder has its lock and has become the sleep: flock(1), which took the lock for
    // it, has then ended, so that the sleep is the only process that keeps it. A loaded machine
    // may take a while to get there.
    const auto sleeping = [&holder] {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(holder.processId()));
        return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "sleep";
    };
    QDeadlineTimer deadline(30000);
    bool held = false;
    while (!held && !deadline.hasExpired()) {
        held = sleeping() && !lockable(path);
        if (!held)
            QThread::msleep(10);
    }
    ASSERT_TRUE(held);
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_TRUE(lockable(path));
}

}  // namespace
