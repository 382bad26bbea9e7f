// One encoder run, on a scripted encoder: how it ends, what it reports on the way, and that the
// process is always killed before it is waited for.
#include "engine/EncoderRun.h"

#include "../common/QtPrinters.h"
#include "ScriptedJob.h"
#include "engine/Progress.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// Names the end in a failing row.
std::ostream &operator<<(std::ostream &os, RunEnd end) {
    // The return after the switch is reached only for a value that is none of the four ends, and
    // then prints nothing.
    switch (end) {
        case RunEnd::Completed:
            return os << "Completed";
        case RunEnd::Stopped:
            return os << "Stopped";
        case RunEnd::Failed:
            return os << "Failed";
        case RunEnd::NotStarted:
            return os << "NotStarted";
    }
    return os;
}

}  // namespace engine

namespace {

using engine::RunEnd;
using scripted::chunk;
using scripted::exitWith;
using scripted::silence;

// One row of the table: the steps the scripted process plays, whether it can start at all, whether
// Stop is already pressed, and what the run must end with. Rows that leave out the reason expect
// an empty one.
struct RunCase {
    const char *name;
    std::vector<scripted::Step> steps;
    bool cannotStart = false;
    bool stopFirst = false;  // Stop is pressed before the first chunk
    RunEnd end;
    QString lastLine;
    QStringList positions;  // what the reader handed on, in order
    QString reason{};       // why it did not start or end with a status of its own
};

// Gives each row its name when a failure is printed.
std::ostream &operator<<(std::ostream &os, const RunCase &c) {
    return os << c.name;
}

class EncoderRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(EncoderRunTest, EndsAsTheEncoderDid) {
    const RunCase &c = GetParam();
    scripted::Log log;
    bool stop = false;
    int chunks = 0;
    std::vector<scripted::Step> steps = c.steps;
    // The inserted action sets the flag before any chunk, so the stop callback answers true from
    // the start. That is how a status of 0 still ends as Stopped.
    if (c.stopFirst)
        steps.insert(steps.begin(), scripted::action([&stop] { stop = true; }));
    scripted::Process process({steps, c.cannotStart, false}, log);
    engine::PositionReader reader;
    QStringList positions;
    int pumps = 0;

    // The callbacks count the pumps and the calls of the second one, collect each position the
    // reader hands on, in order, and answer the stop flag.
    const engine::RunOutcome outcome =
        engine::RunEncoder(process, "/app/asapi.dll", {"in.avi", "-o", "out.avi"}, reader, 5,
                           {[&pumps] { ++pumps; }, [&chunks](const QString &) { ++chunks; },
                            [&positions](const QString &position) { positions.append(position); },
                            [&stop] { return stop; }});

    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(outcome.lastLine, c.lastLine);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(positions, c.positions);
    // Exactly one start even for an encoder that cannot start, with the program and arguments
    // exactly as given to RunEncoder.
    ASSERT_EQ(log.starts.size(), 1u);
    EXPECT_EQ(log.starts[0].program, "/app/asapi.dll");
    EXPECT_EQ(log.starts[0].arguments, (QStringList{"in.avi", "-o", "out.avi"}));
    // A process that never started is neither waited for nor read from.
    if (c.cannotStart) {
        EXPECT_EQ(log.waits, 0);
        EXPECT_EQ(chunks, 0);
        return;
    }
    // Every started run is killed once and waited for once, and no wait comes before the kill.
    EXPECT_EQ(log.kills, 1);
    EXPECT_EQ(log.waits, 1);
    EXPECT_EQ(log.waitsBeforeKill, 0);
    // At least one pump per chunk and one more, so no read goes without the window's events.
    EXPECT_GT(pumps, chunks) << "the window's events are handled before every read";
}

// From "Pos:   1.5s   45f ( 50%)\r" the reader hands on "   1.5", the text between "Pos:" and the
// "s". The last line drops the "\r". A chunk with no position hands on the last one again, as the
// second row's two "   1.5" show. Trailing empty lines do not count as the last line, so "in.avi:
// no such codec\n\n" gives "in.avi: no such codec".
const RunCase kRunCases[] = {
    {"exit 0 completes",
     {chunk("Pos:   1.5s   45f ( 50%)\r"), chunk("Pos:   3.0s   90f (100%)\r"), exitWith(0)},
     false,
     false,
     RunEnd::Completed,
     "Pos:   3.0s   90f (100%)",
     {"   1.5", "   3.0"}},
    {"a non-zero status fails, with the last line that is not empty",
     {chunk("Pos:   1.5s   45f ( 50%)\r"), chunk("in.avi: no such codec\n\n"), exitWith(1)},
     false,
     false,
     RunEnd::Failed,
     "in.avi: no such codec",
     {"   1.5", "   1.5"}},
    {"silences are waited out",
     {silence(), chunk("Pos:   2.0s\r"), silence(), silence(), exitWith(0)},
     false,
     false,
     RunEnd::Completed,
     "Pos:   2.0s",
     {"   2.0"}},
    {"an encoder that cannot start",
     {},
     true,
     false,
     RunEnd::NotStarted,
     "",
     {},
     "/app/asapi.dll cannot be started: No such file or directory"},
    {"a signal fails the run, and says so",
     {chunk("Pos:   1.5s   45f ( 50%)\r"), scripted::crash()},
     false,
     false,
     RunEnd::Failed,
     "Pos:   1.5s   45f ( 50%)",
     {"   1.5"},
     "/app/asapi.dll was ended by signal 11 (Segmentation fault)"},
    {"an output that cannot be read fails the run, even with status 0",
     {chunk("Pos:   1.5s   45f ( 50%)\r"), scripted::unreadable(), exitWith(0)},
     false,
     false,
     RunEnd::Failed,
     "Pos:   1.5s   45f ( 50%)",
     {"   1.5"},
     "The output of /app/asapi.dll cannot be read: Input/output error"},
    {"Stop wins over any status",
     {chunk("Pos:   1.0s\r"), exitWith(0)},
     false,
     true,
     RunEnd::Stopped,
     "Pos:   1.0s",
     {"   1.0"}},
    {"the first chunk counts",
     {chunk("Pos:   0.2s    6f (  1%)\r"), exitWith(0)},
     false,
     false,
     RunEnd::Completed,
     "Pos:   0.2s    6f (  1%)",
     {"   0.2"}},
};

INSTANTIATE_TEST_SUITE_P(Table, EncoderRunTest, testing::ValuesIn(kRunCases));

// failureText joins the last line and the reason with a newline and leaves out whichever is empty.
// With no reason it is the last line alone, and with no last line the reason alone.
TEST(RunOutcome, AFailureSaysTheLastWordsAndWhyTheRunEnded) {
    EXPECT_EQ((engine::RunOutcome{RunEnd::Failed, "in.avi: no such codec", {}}).failureText(),
              "in.avi: no such codec");
    EXPECT_EQ((engine::RunOutcome{RunEnd::Failed, "Pos: 1.0s",
                                  "asapi.dll was ended by signal 9 (Killed)"})
                  .failureText(),
              "Pos: 1.0s\nasapi.dll was ended by signal 9 (Killed)");
    EXPECT_EQ((engine::RunOutcome{RunEnd::Failed, "", "asapi.dll was ended by signal 9 (Killed)"})
                  .failureText(),
              "asapi.dll was ended by signal 9 (Killed)");
}

}  // namespace
