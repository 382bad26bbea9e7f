#include "platform/Process.h"

#include "../common/QtPrinters.h"

#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

using Read = platform::Process::Read;

// One read that must not fail.
Read readOnce(platform::Process &process,
              char *buffer,
              std::size_t size,
              int timeoutMs,
              std::size_t *count) {
    const Result<Read> read = process.read(buffer, size, timeoutMs, count);
    EXPECT_TRUE(read) << read.error().toStdString();
    return read.valueOr(Read::Ended);
}

// Everything the child writes until it ends, as the encoder runs read it.
std::string readToEnd(platform::Process &process, int timeoutMs = 100) {
    std::string text;
    char buffer[4095];
    std::size_t count = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (readOnce(process, buffer, sizeof buffer, timeoutMs, &count) == Read::Ended)
            break;
        text.append(buffer, count);
    }
    return text;
}

TEST(Process, MergesStandardOutputAndErrorIntoOnePipe) {
    platform::Process process;
    ASSERT_TRUE(process.start("/bin/sh", {"-c", "printf out; printf err >&2; printf more"}));
    EXPECT_EQ(readToEnd(process), "outerrmore");
    const Result<int> status = process.wait();
    ASSERT_TRUE(status) << status.error().toStdString();
    EXPECT_EQ(*status, 0);
}

TEST(Process, PassesEveryArgumentWholeWithoutAShell) {
    platform::Process process;
    const QStringList arguments{"-c",          "for a in \"$@\"; do printf '[%s]' \"$a\"; done",
                                "sh",          "a b",
                                "\"quoted\"",  "",
                                "-o",          "$HOME",
                                "été;rm -rf x"};
    ASSERT_TRUE(process.start("/bin/sh", arguments));
    EXPECT_EQ(QString::fromStdString(readToEnd(process)),
              QStringLiteral("[a b][\"quoted\"][][-o][$HOME][été;rm -rf x]"));
}

TEST(Process, ReportsTheExitStatus) {
    platform::Process process;
    ASSERT_TRUE(process.start("/bin/sh", {"-c", "exit 3"}));
    readToEnd(process);
    const Result<int> status = process.wait();
    ASSERT_TRUE(status) << status.error().toStdString();
    EXPECT_EQ(*status, 3);
}

TEST(Process, AProgramThatDoesNotExistCannotStart) {
    platform::Process process;
    const Result<void> started = process.start("/nonexistent/asapi.dll", {});
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(),
              "/nonexistent/asapi.dll cannot be started: No such file or directory");
    EXPECT_FALSE(process.running());
    const Result<int> status = process.wait();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "No process was started to wait for");
}

// A read that waited for output or for the child's end would give data or the end: a timeout is
// the read coming back while the child, silent, still runs.
TEST(Process, ReadWaitsNoLongerThanAsked) {
    platform::Process process;
    ASSERT_TRUE(process.start("/bin/sleep", {"5"}));
    char buffer[16];
    std::size_t count = 99;
    EXPECT_EQ(readOnce(process, buffer, sizeof buffer, 50, &count), Read::Timeout);
    EXPECT_EQ(count, 0u);
    process.kill();
}

TEST(Process, KillEndsTheChildAndBreaksThePipe) {
    platform::Process process;
    ASSERT_TRUE(process.start("/bin/sh", {"-c", "printf started; exec sleep 30"}));
    char buffer[64];
    std::size_t count = 0;
    ASSERT_EQ(readOnce(process, buffer, sizeof buffer, 5000, &count), Read::Data);
    EXPECT_EQ(std::string(buffer, count), "started");

    process.kill();
    // The output ends with nothing more, and not by the child's own end, half a minute away: a
    // pipe that the kill left open would keep this read waiting to its deadline.
    count = 0;
    EXPECT_EQ(readOnce(process, buffer, sizeof buffer, 10000, &count), Read::Ended);
    EXPECT_EQ(count, 0u);
    const Result<int> status = process.wait();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "/bin/sh was ended by signal 9 (Killed)");
    process.kill();  // killing an ended child does nothing
    EXPECT_FALSE(process.running());
}

TEST(Process, ReadsAtMostTheBytesAsked) {
    platform::Process process;
    ASSERT_TRUE(process.start("/bin/sh", {"-c", "head -c 10000 /dev/zero"}));
    char buffer[4095];
    std::size_t total = 0;
    std::size_t count = 0;
    while (readOnce(process, buffer, sizeof buffer, 1000, &count) != Read::Ended) {
        EXPECT_LE(count, sizeof buffer);
        total += count;
    }
    EXPECT_EQ(total, 10000u);
}

}  // namespace
