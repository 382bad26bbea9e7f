// Every failure ends the run with status 1, one line on standard error, and no output file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <thread>

#include "Harness.h"

namespace asapi::test {
namespace {

namespace fs = std::filesystem;

struct ErrorCase {
    const char *name;
    std::vector<std::string> args;  // {in} a good input, {dir} a fresh folder
    const char *output;             // under {dir}
    const char *message;            // part of the line after "asapi: error: "
};

std::ostream &operator<<(std::ostream &os, const ErrorCase &c) {
    return os << c.name;
}

const ErrorCase kErrors[] = {
    {"unknown_switch",
     {"{in}", "-o", "{dir}/out.avi", "-ovc", "lavc", "-sws", "2"},
     "out.avi",
     "unknown option '-sws'"},
    {"unknown_video_codec",
     {"{in}", "-o", "{dir}/out.avi", "-ovc", "lavc", "-lavcopts", "vcodec=mpeg5"},
     "out.avi",
     "unknown video codec 'mpeg5'"},
    {"unknown_audio_codec",
     {"{in}", "-o", "{dir}/out.avi", "-oac", "lavc", "-lavcopts", "acodec=dts"},
     "out.avi",
     "unknown audio codec 'dts'"},
    {"negative_bitrate",
     {"{in}", "-o", "{dir}/out.avi", "-ovc", "lavc", "-lavcopts",
      "vcodec=mpeg4:vbitrate=-5:mbd=2:autoaspect"},
     "out.avi",
     "invalid video bitrate '-5'"},
    {"not_a_number",
     {"{in}", "-o", "{dir}/out.avi", "-ofps", "30fps"},
     "out.avi",
     "invalid frame rate '30fps'"},
    {"no_input", {"-o", "{dir}/out.avi", "-ovc", "lavc"}, "out.avi", "no input file given"},
    {"no_output", {"{in}", "-ovc", "lavc"}, "out.avi", "no output file given"},
    {"missing_input",
     {"{dir}/missing.avi", "-o", "{dir}/out.avi"},
     "out.avi",
     "cannot open '{dir}/missing.avi'"},
    {"missing_second_input",
     {"{in}", "{dir}/missing.avi", "-o", "{dir}/out.avi"},
     "out.avi",
     "cannot open '{dir}/missing.avi'"},
    {"not_a_video",
     {"{media}/not_a_video.avi", "-o", "{dir}/out.avi"},
     "out.avi",
     "cannot open '{media}/not_a_video.avi'"},
    // An MP4 keeps its index at the end; cut in half, it has none.
    {"truncated_input",
     {"{in}", "{media}/truncated.mp4", "-o", "{dir}/out.avi"},
     "out.avi",
     "cannot open '{media}/truncated.mp4'"},
    {"container_refuses_codec",
     {"{in}", "-o", "{dir}/out.flv", "-ovc", "lavc", "-lavcopts", "vcodec=flv", "-oac", "lavc",
      "-lavcopts", "acodec=ac3"},
     "out.flv",
     "a .flv file cannot hold ac3 audio"},
    {"mp4_refuses_pcm",
     {"{in}", "-o", "{dir}/out.mp4", "-oac", "pcm"},
     "out.mp4",
     "a .mp4 file cannot hold PCM audio"},
    {"codec_refuses_rate",
     {"{in}", "-o", "{dir}/out.avi", "-oac", "lavc", "-lavcopts", "acodec=ac3", "-srate", "22050"},
     "out.avi",
     "the ac3 audio codec cannot use 22050 Hz"},
    {"unwritable_output",
     {"{in}", "-o", "{dir}/no/such/folder/out.avi"},
     "no/such/folder/out.avi",
     "cannot create '{dir}/no/such/folder/out.avi'"},
    {"output_under_a_file",
     {"{in}", "-o", "{media}/not_a_video.avi/out.avi"},
     "out.avi",
     "cannot create '{media}/not_a_video.avi/out.avi': Not a directory"},
};

// Returns the text with every occurrence of each placeholder replaced, taking {in}, then {media},
// then {dir}; each search starts again from the front of the text. For example, "{dir}/out.avi"
// with the folder /tmp/t becomes "/tmp/t/out.avi". Messages go through it too, since they quote
// the expanded paths.
std::string expand(std::string text, const fs::path &dir) {
    const std::pair<std::string, std::string> names[] = {
        {"{in}", media("h264_aac.mp4").string()},
        {"{media}", mediaDir().string()},
        {"{dir}", dir.string()},
    };
    for (const auto &[name, value] : names)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), value);
    return text;
}

class Failing : public ::testing::TestWithParam<ErrorCase> {};

// Each case's arguments are expanded against a fresh folder, so no case sees another's output.
TEST_P(Failing, EndsWithStatus1OneLineAndNoOutputFile) {
    const ErrorCase &c = GetParam();
    TempDir dir;
    std::vector<std::string> args;
    for (const auto &arg : c.args)
        args.push_back(expand(arg, dir.path()));
    RunResult run = runEncoder(args);
    EXPECT_EQ(run.exitCode, 1);
    const std::string prefix = "asapi: error: ";
    // rfind with a start of 0 only looks at position 0, so this checks that the text begins with
    // the prefix.
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(expand(c.message, dir.path())), std::string::npos) << run.err;
    // Without this stop, an empty error text would pass the next check: find gives npos and size()
    // - 1 wraps to npos as well.
    ASSERT_FALSE(run.err.empty());
    // The single newline must be the last character: exactly one line, and it is ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "more than one line: " << run.err;
    // The checked path is the case's output under the folder. For output_under_a_file that is the
    // folder's own out.avi, not the path given to the encoder.
    EXPECT_FALSE(fs::exists(dir / c.output));
}

INSTANTIATE_TEST_SUITE_P(Encoder, Failing, ::testing::ValuesIn(kErrors), [](const auto &info) {
    return std::string(info.param.name);
});

// The input is copied into the folder so that a run which did write over it harms only the copy.
TEST(Encoder, RefusesToWriteOverItsOwnInput) {
    TempDir dir;
    const fs::path input = dir / "clip.mp4";
    fs::copy_file(media("h264_aac.mp4"), input);
    const auto size = fs::file_size(input);
    RunResult run = runEncoder({input.string(), "-o", input.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is also an input"), std::string::npos) << run.err;
    // The same size and 75 readable frames show that the input was left whole, not just recreated.
    EXPECT_EQ(fs::file_size(input), size);
    const MediaFacts in = probe(input);
    ASSERT_TRUE(in.video) << in.error;
    EXPECT_EQ(in.video->frames, 75);
}

TEST(Encoder, AnOptionErrorLeavesAnExistingFileAlone) {
    TempDir dir;
    const fs::path output = dir / "out.avi";
    std::ofstream(output) << "keep me";
    RunResult run = runEncoder({media("h264_aac.mp4").string(), "-o", output.string(), "-ovc",
                                "lavc", "-lavcopts", "vcodec=mpeg5"});
    EXPECT_EQ(run.exitCode, 1);
    // Seven bytes is the length of "keep me".
    EXPECT_EQ(fs::file_size(output), 7u);
}

// What is at the output's path before a run that fails: the run did not make it, so it stays.
enum class Before { File, LinkToFile, Pipe };
// How the run fails: before it opens the output, or after it has written to it.
enum class HowItFails { BadInput, Stopped };

struct KeptCase {
    const char *name;
    Before before;
    HowItFails failure;
};

std::ostream &operator<<(std::ostream &os, const KeptCase &c) {
    return os << c.name;
}

// Each of the three things at the output is paired with each of the two ways a run fails.
const KeptCase kKept[] = {
    {"file_bad_input", Before::File, HowItFails::BadInput},
    {"file_stopped", Before::File, HowItFails::Stopped},
    {"link_bad_input", Before::LinkToFile, HowItFails::BadInput},
    {"link_stopped", Before::LinkToFile, HowItFails::Stopped},
    {"pipe_bad_input", Before::Pipe, HowItFails::BadInput},
    {"pipe_stopped", Before::Pipe, HowItFails::Stopped},
};

// Reads whatever the encoder writes into a named pipe, so that it never waits on the pipe, until
// told to stop.
class PipeReader {
public:
    // O_NONBLOCK lets opening a named pipe for reading return at once, with no writer yet. m_fd is
    // declared before m_thread, so it is set before the thread starts reading it.
    explicit PipeReader(const fs::path &pipe)
        : m_fd(open(pipe.c_str(), O_RDONLY | O_NONBLOCK)), m_thread([this] { drain(); }) {}
    // The stop is set and the thread joined before the descriptor is closed, so drain never reads
    // a closed descriptor.
    ~PipeReader() {
        m_stop = true;
        m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    bool opened() const { return m_fd >= 0; }

private:
    // A read that returns zero or an error ends the loop. Otherwise the bytes are thrown away, so
    // the pipe never fills and blocks the writer.
    void drain() {
        char buffer[65536];
        pollfd ready{m_fd, POLLIN, 0};
        while (!m_stop && m_fd >= 0) {
            // Waits for bytes, a little at a time so that the stop is seen.
            if (poll(&ready, 1, 20) <= 0)
                continue;
            if (read(m_fd, buffer, sizeof buffer) <= 0)
                break;  // the writer closed it
        }
    }

    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class KeptOnFailure : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptOnFailure, WhatWasAtTheOutputStays) {
    const KeptCase &c = GetParam();
    TempDir dir;
    const fs::path output = dir / "out.avi";
    const fs::path target = dir / "target.avi";
    // Only the pipe case makes a reader. It lives to the end of the test, so the pipe is drained
    // for the whole run.
    std::optional<PipeReader> reader;
    switch (c.before) {
        case Before::File:
            std::ofstream(output) << "keep me";
            break;
        case Before::LinkToFile:
            std::ofstream(target) << "keep me";
            fs::create_symlink(target, output);
            break;
        case Before::Pipe:
            ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
            // The reader is open before the encoder runs, so the encoder finds a reader on the
            // pipe whenever it opens it.
            reader.emplace(output);
            ASSERT_TRUE(reader->opened());
            break;
    }

    // The second input is not a video, so the run fails while opening its inputs.
    if (c.failure == HowItFails::BadInput) {
        RunResult run =
            runEncoder({media("h264_aac.mp4").string(), (mediaDir() / "not_a_video.avi").string(),
                        "-o", output.string()});
        EXPECT_EQ(run.exitCode, 1) << run.err;
    } else {
        // Two copies of a long input, scaled large, keep the run busy long enough to be stopped in
        // the middle.
        const std::string input = media("long_25fps.mp4").string();
        const fs::path progress = dir / "stdout";
        int pid = startProgram(encoderPath(),
                               {input, input, "-o", output.string(), "-ovc", "lavc", "-lavcopts",
                                "vcodec=mpeg4:vbitrate=2000", "-vf", "scale=1280:720"},
                               progress.string(), (dir / "stderr").string());
        ASSERT_GT(pid, 0);
        // A line with no position counts as 0, so this waits until some progress line shows a
        // position past the start, that is, until pictures have been written.
        const bool writing = waitFor([&] {
            for (const std::string &line : progressLines(readText(progress)))
                if (joinerPosition(line).value_or(0) > 0)
                    return true;
            return false;
        });
        EXPECT_TRUE(writing) << "the run never moved past its start";
        // SIGTERM is sent only after the writing has begun, so the failure comes after the output
        // was written to.
        kill(pid, SIGTERM);
        EXPECT_EQ(waitProgram(pid), 1);
    }

    // symlink_status does not follow a link. A link replaced by a file of its own would show as
    // regular here.
    const auto kind = fs::symlink_status(output).type();
    switch (c.before) {
        case Before::File:
            EXPECT_EQ(kind, fs::file_type::regular);
            break;
        case Before::LinkToFile:
            EXPECT_EQ(kind, fs::file_type::symlink);
            // The link's target must also still be a regular file.
            EXPECT_TRUE(fs::is_regular_file(target));
            break;
        case Before::Pipe:
            EXPECT_EQ(kind, fs::file_type::fifo);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Encoder, KeptOnFailure, ::testing::ValuesIn(kKept), [](const auto &info) {
    return std::string(info.param.name);
});

// The encoder's contract is "write -o": a run that succeeds replaces a file that was there.
TEST(Encoder, ASuccessfulRunReplacesAnExistingFile) {
    TempDir dir;
    const fs::path output = dir / "out.avi";
    std::ofstream(output) << "old contents";
    RunResult run = runEncoder({media("h264_aac.mp4").string(), "-o", output.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts out = probe(output);
    ASSERT_TRUE(out.video) << out.error;
    // 75 frames, the same count the input probes to, shows that the new output replaced the old
    // text.
    EXPECT_EQ(out.video->frames, 75);
}

// A termination signal in the middle of the work stops the run and removes what it wrote.
TEST(Encoder, TerminationRemovesThePartialOutput) {
    TempDir dir;
    const fs::path output = dir / "out.avi";
    const std::string input = media("long_25fps.mp4").string();
    const fs::path progress = dir / "stdout";
    // Three copies of the long input leave much of the work still to do when the signal arrives.
    int pid = startProgram(encoderPath(),
                           {input, input, input, "-o", output.string(), "-ovc", "lavc", "-lavcopts",
                            "vcodec=mpeg4:vbitrate=2000", "-vf", "scale=1280:720"},
                           progress.string(), (dir / "stderr").string());
    ASSERT_GT(pid, 0);
    // In the middle of the work: the output has pictures, a minute of them still to come.
    const bool writing = waitFor([&] {
        for (const std::string &line : progressLines(readText(progress)))
            if (joinerPosition(line).value_or(0) > 0)
                return true;
        return false;
    });
    EXPECT_TRUE(writing) << "the run never moved past its start";
    // The output must exist while the run writes, so that its absence afterwards shows a removal,
    // not a file that was never made.
    EXPECT_TRUE(fs::exists(output));
    kill(pid, SIGTERM);
    // Status 1, as for any other failure.
    EXPECT_EQ(waitProgram(pid), 1);
    EXPECT_FALSE(fs::exists(output));
}

// A damaged stretch inside an input is skipped, as players do; the run completes.
TEST(Encoder, DamagedBytesInsideAnInputAreSkipped) {
    TempDir dir;
    const fs::path damaged = dir / "damaged.mpg";
    // The damage goes into a copy in the folder, leaving the shared test media unchanged.
    fs::copy_file(media("mpeg2_mp2.mpg"), damaged);
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        const auto size = fs::file_size(damaged);
        // The filler overwrites 4000 bytes from the middle of the file, leaving its start and end
        // intact.
        file.seekp(static_cast<std::streamoff>(size / 2));
        std::string garbage(4000, '\x5a');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const fs::path output = dir / "0.avi";
    RunResult run = runEncoder({damaged.string(), "-o", output.string(), "-oac", "mp3lame", "-ovc",
                                "lavc", "-ofps", "30", "-vf", "scale=160:120"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const MediaFacts out = probe(output);
    ASSERT_TRUE(out.video);
    // At 30 fps, 60 frames is about two seconds, the clip's length, so little was lost around the
    // damaged stretch.
    EXPECT_NEAR(out.video->frames, 60, 1);
    // The output must also decode with no errors reported.
    EXPECT_EQ(decodeErrors(output), "");
}

}  // namespace
}  // namespace asapi::test
