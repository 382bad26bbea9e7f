// Runs the built encoder and ffmpeg's tools as child processes and reads what they report.
#pragma once

#include "../common/ProbeOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace asapi::test {

struct RunResult {
    int exitCode = -1;      // -1 when killed by a signal
    bool timedOut = false;  // killed at its time limit (runEncoderWithin)
    std::string out;
    std::string err;
};

// Runs a program with exactly these arguments, no shell in between.
RunResult runProgram(const std::string &program, const std::vector<std::string> &args);
RunResult runEncoder(const std::vector<std::string> &args);
// The same, killed when it has not ended within `limit`.
RunResult runEncoderWithin(const std::vector<std::string> &args, std::chrono::seconds limit);

std::string encoderPath();
std::filesystem::path mediaDir();
std::filesystem::path media(const std::string &name);

// A fresh folder under the system temp folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

using StreamFacts = ffprobe::Stream;
using MediaFacts = ffprobe::Facts;

// ffprobe's view, with the video frames counted by decoding.
MediaFacts probe(const std::filesystem::path &file);

// Starts a program without waiting; its output goes to the given files.
int startProgram(const std::string &program,
                 const std::vector<std::string> &args,
                 const std::string &outPath,
                 const std::string &errPath);
// Waits for a started program; its exit code, or -1 when a signal ended it.
int waitProgram(int pid);

// Asks `condition` every 20 ms until it holds, for at most `deadline`; whether it held.
bool waitFor(const std::function<bool()> &condition,
             std::chrono::milliseconds deadline = std::chrono::minutes(2));

// A file's whole text; empty when it cannot be read.
std::string readText(const std::filesystem::path &path);

// The text that ffmpeg prints on standard error for a filter run over the file, such as
// silencedetect or blackdetect.
std::string filterReport(const std::filesystem::path &file,
                         const std::string &option,
                         const std::string &filter);

// The times that a filter report gives after `key:`, such as silence_start, in order.
std::vector<double> reportedTimes(const std::string &report, const std::string &key);

// Whether the file's sound plays on from `from` to `to` seconds: it has an audio stream, ffmpeg
// reads it to the end, no silence of 3 ms or more (below -50 dB) touches that span, the decoded
// sound lasts at least to `to`, and its mean volume is above -40 dB. The last two keep a file
// that is silent throughout, or whose sound stops early, from passing for one without gaps.
::testing::AssertionResult soundRunsOn(const std::filesystem::path &file, double from, double to);

// One picture of the file, the first at or after `seconds`, as 8-bit grey values row by row
// at its stored size; empty when it cannot be read.
std::vector<unsigned char> greyPicture(const std::filesystem::path &file,
                                       double seconds,
                                       int width,
                                       int height);

// The number that each picture of a counter clip (make_media.sh) carries, in order.
std::vector<int> pictureNumbers(const std::filesystem::path &file);

// Errors that a whole decode of the file prints.
std::string decodeErrors(const std::filesystem::path &file);

// Splits the encoder's progress text into lines and reads the position the way the joiner
// does: the text after the first "Pos:" up to the next "s", as a decimal number.
std::vector<std::string> progressLines(const std::string &out);
std::optional<double> joinerPosition(const std::string &chunk);

}  // namespace asapi::test
