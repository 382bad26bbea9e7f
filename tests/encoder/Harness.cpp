/*
 * Runs programs as child processes with their standard output and error sent to files in a
 * throwaway TempDir, then reads those files back into a RunResult. runEncoder adds a record of
 * each run when ASAPI_RECORD_DIR is set, and runEncoderWithin polls for the end and kills the
 * child at its limit. The remaining helpers wrap ffprobe and ffmpeg runs (probing, filter reports,
 * grey pictures, counter numbers, decode errors). They also parse the encoder's carriage-return
 * progress text.
 */
#include "Harness.h"

#include "../common/DecodeCheck.h"
#include "../common/SoundAndPicture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

// Passed to posix_spawnp so that each child gets the test process's own environment.
extern char **environ;

namespace asapi::test {

namespace fs = std::filesystem;

namespace {

// The separator is dropped and a trailing one adds no empty part: "a\rb\r" gives {"a", "b"}, while
// "\ra" gives {"", "a"} and empty text gives none.
std::vector<std::string> splitOn(const std::string &text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

}  // namespace

int startProgram(const std::string &program,
                 const std::vector<std::string> &args,
                 const std::string &outPath,
                 const std::string &errPath) {
    // Standard input comes from /dev/null so a child that reads input sees end of file instead of
    // waiting. The output files are truncated so a reused path never mixes two runs.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // argv[0] is the program itself, and the list must end in a null pointer; the pointers stay
    // valid because the strings outlive the spawn call.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const auto &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp searches PATH, so a bare name such as "ffmpeg" works; its result is an error
    // number, collapsed here to -1.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitProgram(int pid) {
    int status = 0;
    // -2 (a bad pid or failed wait) stays apart from -1, which means a signal ended the child.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The condition is asked before any sleep, so one that already holds returns at once. A miss
    // can overshoot the deadline by up to 20 ms plus one call.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string readText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult runProgram(const std::string &program, const std::vector<std::string> &args) {
    // The output goes through files rather than pipes, so a chatty child never blocks on a full
    // pipe; the folder is removed on return, after both files are read.
    TempDir io;
    const std::string outPath = (io / "out").string();
    const std::string errPath = (io / "err").string();
    RunResult result;
    int pid = startProgram(program, args, outPath, errPath);
    if (pid < 0) {
        // exitCode keeps its default of -1 here.
        result.err = "cannot start " + program;
        return result;
    }
    result.exitCode = waitProgram(pid);
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
}

std::string encoderPath() {
    // An empty ASAPI_ENCODER counts as unset.
    if (const char *other = std::getenv("ASAPI_ENCODER"); other && *other)
        return other;
    return std::string(SPLICORA_APP_DIR) + "/asapi.dll";
}

namespace {

// With ASAPI_RECORD_DIR set, every run's output file is kept there under the test's name and
// the run's number in the test, and runs.txt gets a line with that name and the exit code.
// scripts/compare-encoders.sh compares two such records, made with two encoders.
void recordRun(const std::vector<std::string> &args, const RunResult &run) {
    const char *dir = std::getenv("ASAPI_RECORD_DIR");
    if (!dir || !*dir)
        return;
    // Uses the running test's name or, during a suite's setup where no test runs,
    // "<suite>.SetUpTestSuite"; otherwise the name stays empty.
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    std::string name;
    if (const ::testing::TestInfo *test = unit.current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    else if (const ::testing::TestSuite *suite = unit.current_test_suite())
        name = std::string(suite->name()) + ".SetUpTestSuite";
    // Parameterised names such as "Encoder/JoinTo.mov_pcm" would otherwise make sub-folders.
    std::replace(name.begin(), name.end(), '/', '_');
    // Counts per name for the whole process, so the third run of a test gets the key "Name#3".
    static std::map<std::string, int> runsPerTest;
    const std::string key = name + "#" + std::to_string(++runsPerTest[name]);
    // Only the first "-o" counts; kept stays "-" when the output is missing, for example after a
    // failed run.
    const auto output = std::find(args.begin(), args.end(), "-o");
    std::string kept = "-";
    if (output != args.end() && output + 1 != args.end() && fs::is_regular_file(*(output + 1))) {
        kept = key + fs::path(*(output + 1)).extension().string();
        // A copy that fails is ignored so recording never fails the test.
        std::error_code ignored;
        fs::copy_file(*(output + 1), fs::path(dir) / kept, fs::copy_options::overwrite_existing,
                      ignored);
    }
    std::ofstream(fs::path(dir) / "runs.txt", std::ios::app)
        << key << '\t' << run.exitCode << '\t' << kept << '\n';
}

}  // namespace

RunResult runEncoder(const std::vector<std::string> &args) {
    RunResult run = runProgram(encoderPath(), args);
    recordRun(args, run);
    return run;
}

RunResult runEncoderWithin(const std::vector<std::string> &args, std::chrono::seconds limit) {
    TempDir io;
    const std::string outPath = (io / "out").string();
    const std::string errPath = (io / "err").string();
    RunResult run;
    const int pid = startProgram(encoderPath(), args, outPath, errPath);
    if (pid < 0) {
        run.err = "cannot start " + encoderPath();
        return run;
    }
    int status = 0;
    // Polls with WNOHANG every 20 ms through waitFor instead of blocking.
    const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) {
        // The blocking waitpid after the kill reaps the child so no zombie remains.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        run.timedOut = true;
    }
    // A timed-out run reports -1 whatever status the kill produced.
    run.exitCode = !run.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readText(outPath);
    run.err = readText(errPath);
    recordRun(args, run);
    return run;
}

fs::path mediaDir() {
    return fs::path(SPLICORA_TEST_MEDIA_DIR) / "encoder";
}

fs::path media(const std::string &name) {
    return mediaDir() / name;
}

TempDir::TempDir() {
    std::random_device random;
    // The pid keeps parallel test processes apart and the random number keeps folders within one
    // process apart.
    m_path = fs::temp_directory_path() /
             ("asapi-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    fs::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing.
    fs::remove_all(m_path, ignored);
}

MediaFacts probe(const fs::path &file) {
    return ffprobe::read(QString::fromStdString(file.string()), ffprobe::Frames::Counted);
}

std::string filterReport(const fs::path &file,
                         const std::string &option,
                         const std::string &filter) {
    // Filters such as blackdetect print their findings on standard error; the null muxer decodes
    // everything and writes nothing.
    RunResult run = runProgram("ffmpeg", {"-nostdin", "-hide_banner", "-nostats", "-i",
                                          file.string(), option, filter, "-f", "null", "-"});
    return run.err;
}

std::vector<double> reportedTimes(const std::string &report, const std::string &key) {
    std::vector<double> times;
    // key goes into the pattern unescaped; "silence_start: 1.25" with key "silence_start" yields
    // 1.25.
    std::regex pattern(key + ":\\s*(-?[0-9.]+)");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), pattern);
         it != std::sregex_iterator(); ++it)
        times.push_back(std::stod((*it)[1]));
    return times;
}

::testing::AssertionResult soundRunsOn(const fs::path &file, double from, double to) {
    return ffmpeg::soundRunsOn(QString::fromStdString(file.string()), from, to);
}

std::vector<unsigned char> greyPicture(const fs::path &file,
                                       double seconds,
                                       int width,
                                       int height) {
    return ffmpeg::greyPicture(QString::fromStdString(file.string()), seconds, width, height);
}

std::vector<int> pictureNumbers(const fs::path &file) {
    // Ten blocks of 16 pixels across, the lowest bit leftmost, white for a set bit.
    constexpr int kWidth = 160;
    constexpr int kHeight = 16;
    // Nearest-neighbour scaling to 160x16 makes each bit a 16x16 block, and rawvideo grey gives
    // 2560 bytes per picture, one after another.
    RunResult run = runProgram(
        "ffmpeg", {"-nostdin", "-v", "error", "-i", file.string(), "-vf",
                   "scale=160:16:flags=neighbor", "-pix_fmt", "gray", "-f", "rawvideo", "-"});
    std::vector<int> numbers;
    const size_t size = kWidth * kHeight;
    // A trailing partial picture is skipped.
    for (size_t at = 0; at + size <= run.out.size(); at += size) {
        int number = 0;
        for (int bit = 0; bit < 10; ++bit)
            if (static_cast<unsigned char>(run.out[at + kHeight / 2 * kWidth + 16 * bit + 8]) > 128)
                number |= 1 << bit;
        numbers.push_back(number);
    }
    return numbers;
}

std::string decodeErrors(const fs::path &file) {
    const std::string report =
        ffmpeg::decodeErrors(QString::fromStdString(file.string())).toStdString();
    // FLV keeps milliseconds, so at 30 fps two frames can round onto the same tick of the null
    // output's time base; ffmpeg's null muxer complains about that, not the decoders.
    std::string errors;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if (line.find("non monotonically increasing dts to muxer") == std::string::npos)
            errors += line + "\n";
    return errors;
}

std::vector<std::string> progressLines(const std::string &out) {
    std::vector<std::string> lines;
    // The progress text rewrites one line with carriage returns, so each piece is one update;
    // pieces without "Pos:" are dropped.
    for (const std::string &line : splitOn(out, '\r'))
        if (line.find("Pos:") != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::optional<double> joinerPosition(const std::string &chunk) {
    auto pos = chunk.find("Pos:");
    if (pos == std::string::npos)
        return std::nullopt;
    std::string rest = chunk.substr(pos + 4);
    auto s = rest.find('s');
    if (s == std::string::npos)
        return std::nullopt;
    // "Pos:  12.3s 300f" leaves "  12.3", which reads as 12.3.
    std::string text = rest.substr(0, s);
    std::istringstream in(text);
    double value = 0;
    in >> value;
    if (in.fail())
        return std::nullopt;
    in >> std::ws;
    // Text after the number other than blanks, such as "12.3x", gives nullopt, and an empty text
    // already failed at the read.
    if (!in.eof())
        return std::nullopt;
    return value;
}

}  // namespace asapi::test
