// The window's questions about one clip: -picture, the PNG of the picture shown at a time,
// upright and in proportion in a box; -keyframe, where a copy cut there starts; and the same
// asked one after another of one -questions run. Read back from
// the PNG (through Qt's own reader, not libav's) and from the counter clips' burnt-in numbers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Harness.h"

namespace asapi::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kTooLong = 65 * 1024;

struct PngSize {
    int width = 0;
    int height = 0;
};

// The size that a PNG's header gives; none when the bytes are no PNG.
std::optional<PngSize> pngSize(const std::string &bytes) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(value);
    };
    return PngSize{word(16), word(20)};
}

QImage decodePng(const std::string &bytes) {
    return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "PNG");
}

// Asks for the picture on standard output; the PNG is all that it prints.
::testing::AssertionResult pictureOf(const std::string &clip,
                                     const std::string &at,
                                     const std::string &box,
                                     QImage &image) {
    RunResult run = runEncoder({"-picture", at, "-size", box, "-o", "-", media(clip).string()});
    if (run.exitCode != 0)
        return ::testing::AssertionFailure() << "exit " << run.exitCode << ": " << run.err;
    if (!run.err.empty())
        return ::testing::AssertionFailure() << "printed on stderr: " << run.err;
    const std::optional<PngSize> size = pngSize(run.out);
    if (!size)
        return ::testing::AssertionFailure() << "no PNG on stdout, " << run.out.size() << " bytes";
    image = decodePng(run.out);
    if (image.isNull())
        return ::testing::AssertionFailure() << "a PNG that Qt cannot read";
    if (image.width() != size->width || image.height() != size->height)
        return ::testing::AssertionFailure()
               << "the header says " << size->width << "x" << size->height << ", the picture is "
               << image.width() << "x" << image.height();
    return ::testing::AssertionSuccess();
}

// The number burnt into a counter clip's picture, read at the clip's own size.
int counterNumber(const QImage &image) {
    int number = 0;
    for (int bit = 0; bit < 10; ++bit)
        if (qGray(image.pixel(16 * bit + 8, image.height() / 2)) > 128)
            number |= 1 << bit;
    return number;
}

// Where the white mark lies, as fractions across and down; none without white pixels.
std::optional<std::pair<double, double>> markOf(const QImage &image) {
    double sumX = 0, sumY = 0;
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 220) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    if (count == 0)
        return std::nullopt;
    return std::make_pair(sumX / count / image.width(), sumY / count / image.height());
}

struct ShapeCase {
    const char *name;
    const char *clip;
    const char *box;
    int width;  // of the PNG
    int height;
    double markX;  // 0 left .. 1 right; below 0: the clip has no mark
    double markY;
};

std::ostream &operator<<(std::ostream &os, const ShapeCase &c) {
    return os << c.name;
}

// The marked clips are 1920x1080 light grey with a white mark in the stored top-left corner.
const ShapeCase kShapes[] = {
    {"landscape", "marked.mp4", "320x180", 320, 180, 0, 0},
    {"landscape in a taller box", "marked.mp4", "320x320", 320, 180, 0, 0},
    {"portrait by a quarter turn clockwise", "turned_90.mp4", "320x180", 101, 180, 1, 0},
    {"portrait by a quarter turn anticlockwise", "turned_270.mp4", "320x180", 101, 180, 0, 1},
    {"upside down", "turned_180.mp4", "320x180", 320, 180, 1, 1},
    {"mirrored", "mirrored.mp4", "320x180", 320, 180, 1, 0},
    {"portrait as stored", "portrait.mp4", "320x180", 101, 180, -1, -1},
    // 720x576 of 64:45 pixels: 16:9, where square pixels would give 5:4.
    {"anamorphic", "dv_wide.avi", "400x400", 400, 225, -1, -1},
    // 176x144 of 12:11 pixels, 4:3, in a 3GP that says 1:1 (which would give 352x288).
    {"the codec's pixel shape over the container's", "h263_qcif.3gp", "352x352", 352, 264, -1, -1},
    {"a small clip made larger", "wide.mp4", "1280x1280", 1280, 720, -1, -1},
    {"a box one pixel high", "marked.mp4", "1000x1", 2, 1, -1, -1},
};

class PictureShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PictureShape, IsUprightInItsProportionsAndFillsTheBoxOneWay) {
    const ShapeCase &c = GetParam();
    QImage image;
    ASSERT_TRUE(pictureOf(c.clip, "0.5", c.box, image));
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    if (c.markX < 0)
        return;
    const auto mark = markOf(image);
    ASSERT_TRUE(mark) << "no mark";
    EXPECT_NEAR(mark->first, c.markX, 0.2);
    EXPECT_NEAR(mark->second, c.markY, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Encoder, PictureShape, ::testing::ValuesIn(kShapes));

struct PointCase {
    const char *clip;
    const char *at;  // as the window passes it
    int shown;       // the number of the picture shown then
    const char *keyFrame;
    int keyNumber;  // the picture at that key frame
};

std::ostream &operator<<(std::ostream &os, const PointCase &c) {
    return os << c.clip << " at " << c.at;
}

// The counter clips: 8 s at 25 fps, a key frame each second, each picture's number burnt in;
// counter_bframes.mp4 with B-pictures (1 and 3 of each 4 referred to by none), counter.ts in a
// transport stream whose pictures start 23 ms after the clip's start.
const PointCase kPoints[] = {
    {"counter.mp4", "0", 0, "0.000", 0},
    {"counter.mp4", "3.7", 92, "3.000", 75},
    {"counter.mp4", "3.719", 92, "3.000", 75},
    {"counter.mp4", "3.72", 93, "3.000", 75},   // on the picture's own time
    {"counter.mp4", "2.999", 74, "2.000", 50},  // the last of a group of pictures
    {"counter.mp4", "3", 75, "3.000", 75},      // on a key frame
    {"counter.mp4", "00:00:05.5", 137, "5.000", 125},
    {"counter.mp4", "7.99", 199, "7.000", 175},
    {"counter.mp4", "100", 199, "7.000", 175},  // past the end
    {"counter_bframes.mp4", "3.7", 92, "3.000", 75},
    {"counter_bframes.mp4", "3.72", 93, "3.000", 75},
    {"counter_bframes.mp4", "2.999", 74, "2.000", 50},
    {"counter_bframes.mp4", "5.53", 138, "5.000", 125},
    {"counter_bframes.mp4", "6.05", 151, "6.000", 150},
    {"counter_bframes.mp4", "100", 199, "7.000", 175},
    // Before its first picture: that first one.
    {"counter.ts", "0", 0, "0.023", 0},
    {"counter.ts", "2.99", 74, "2.023", 50},
    {"counter.ts", "3.71", 92, "3.023", 75},
    {"counter.ts", "100", 199, "7.023", 175},
};

class PictureAtAPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(PictureAtAPoint, IsTheOneShownThen) {
    const PointCase &c = GetParam();
    QImage image;
    ASSERT_TRUE(pictureOf(c.clip, c.at, "160x48", image));
    ASSERT_EQ(image.size(), QSize(160, 48));
    EXPECT_EQ(counterNumber(image), c.shown);
}

// The key frame that -keyframe names is the picture that a copy cut at the same time starts with.
TEST_P(PictureAtAPoint, KeyFrameIsWhereTheCopyStarts) {
    const PointCase &c = GetParam();
    RunResult run = runEncoder({"-keyframe", c.at, media(c.clip).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string("keyframe: ") + c.keyFrame + "\n");

    TempDir dir;
    const fs::path cut = dir / "cut.mkv";
    RunResult copy = runEncoder({"-ss", c.at, "-endpos", "0.2", media(c.clip).string(), "-o",
                                 cut.string(), "-ovc", "copy", "-oac", "copy"});
    ASSERT_EQ(copy.exitCode, 0) << copy.err;
    const std::vector<int> numbers = pictureNumbers(cut);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front(), c.keyNumber);
}

INSTANTIATE_TEST_SUITE_P(Encoder, PictureAtAPoint, ::testing::ValuesIn(kPoints));

// Into a file the same PNG as on standard output, and nothing on standard output then.
TEST(EncoderPicture, FileHoldsTheSamePngAndStdoutStaysEmpty) {
    TempDir dir;
    const std::string clip = media("turned_90.mp4").string();
    RunResult piped = runEncoder({"-picture", "0.2", "-size", "320x180", "-o", "-", clip});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    const fs::path file = dir / "picture.png";
    RunResult written =
        runEncoder({"-picture", "0.2", "-size", "320x180", "-o", file.string(), clip});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(readText(file), piped.out);
}

TEST(EncoderPicture, RefusesToWriteOverItsInput) {
    TempDir dir;
    const fs::path input = dir / "clip.mp4";
    fs::copy_file(media("counter.mp4"), input);
    const std::string before = readText(input);
    RunResult run =
        runEncoder({"-picture", "1", "-size", "16x16", "-o", input.string(), input.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "asapi: error: the output '" + input.string() + "' is also the input\n");
    EXPECT_EQ(readText(input), before);
}

struct FailingQuestion {
    const char *name;
    std::vector<std::string> args;  // {media} the test media, {dir} a fresh folder
    const char *message;            // the line after "asapi: error: "
};

std::ostream &operator<<(std::ostream &os, const FailingQuestion &c) {
    return os << c.name;
}

const FailingQuestion kFailing[] = {
    {"picture of sound alone",
     {"-picture", "1", "-size", "32x32", "-o", "{dir}/p.png", "{media}/audio_only.mp3"},
     "cannot make a picture of '{media}/audio_only.mp3': it has no video stream"},
    {"picture of no video",
     {"-picture", "1", "-size", "32x32", "-o", "{dir}/p.png", "{media}/not_a_video.avi"},
     "cannot open '{media}/not_a_video.avi': Invalid data found when processing input"},
    {"picture of a cut-off MP4",
     {"-picture", "1", "-size", "32x32", "-o", "-", "{media}/truncated.mp4"},
     "cannot open '{media}/truncated.mp4': Invalid data found when processing input"},
    {"picture of a missing file",
     {"-picture", "1", "-size", "32x32", "-o", "{dir}/p.png", "{dir}/missing.mp4"},
     "cannot open '{dir}/missing.mp4': No such file or directory"},
    {"picture into a folder under a file",
     {"-picture", "1", "-size", "32x32", "-o", "{media}/not_a_video.avi/p.png",
      "{media}/counter.mp4"},
     "cannot create '{media}/not_a_video.avi/p.png': Not a directory"},
    {"picture without a box",
     {"-picture", "1", "-o", "{dir}/p.png", "{media}/counter.mp4"},
     "-picture needs the box that the picture fits into: -size WIDTHxHEIGHT"},
    {"key frame of sound alone",
     {"-keyframe", "1", "{media}/audio_only.mp3"},
     "cannot find the key frames of '{media}/audio_only.mp3': it has no video stream"},
    {"key frame of a missing file",
     {"-keyframe", "1", "{dir}/missing.mp4"},
     "cannot open '{dir}/missing.mp4': No such file or directory"},
    {"length of no video",
     {"-length", "{media}/not_a_video.avi"},
     "cannot open '{media}/not_a_video.avi': Invalid data found when processing input"},
    {"length of a missing file",
     {"-length", "{dir}/missing.mp4"},
     "cannot open '{dir}/missing.mp4': No such file or directory"},
    {"key frame with an encoder's option",
     {"-keyframe", "1", "-ovc", "copy", "{media}/counter.mp4"},
     "'-ovc' cannot go with -keyframe: it takes one file"},
};

std::string expand(std::string text, const fs::path &dir) {
    const std::pair<std::string, std::string> names[] = {
        {"{media}", mediaDir().string()},
        {"{dir}", dir.string()},
    };
    for (const auto &[name, value] : names)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, name.size(), value);
    return text;
}

class FailingQuestionRun : public ::testing::TestWithParam<FailingQuestion> {};

TEST_P(FailingQuestionRun, EndsWithStatus1OneLineNothingOnStdoutAndNoFile) {
    const FailingQuestion &c = GetParam();
    TempDir dir;
    std::vector<std::string> args;
    for (const std::string &arg : c.args)
        args.push_back(expand(arg, dir.path()));
    RunResult run = runEncoder(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "asapi: error: " + expand(c.message, dir.path()) + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir / "p.png"));
}

INSTANTIATE_TEST_SUITE_P(Encoder, FailingQuestionRun, ::testing::ValuesIn(kFailing));

// One -questions run, asked a question at a time as the window asks: each is its arguments
// ended by NUL bytes and one more NUL byte, each answer "answer N" or "error N" and N bytes.
class QuestionsRun {
public:
    struct Answer {
        bool answered = false;
        std::string bytes;
    };

    QuestionsRun() {
        // A run that ends early must not end the test that writes to it.
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, (m_io / "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string program = encoderPath();
        char *argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("-questions"),
                        nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = fdopen(in[1], "w");
        m_out = fdopen(out[0], "r");
    }
    ~QuestionsRun() {
        if (m_in)
            fclose(m_in);
        if (m_pid > 0)
            kill(m_pid, SIGKILL);
        finish();
        if (m_out)
            fclose(m_out);
    }

    // Writes bytes as they are: a question, or a part of one.
    void write(const std::string &bytes) {
        fwrite(bytes.data(), 1, bytes.size(), m_in);
        fflush(m_in);
    }
    std::optional<Answer> ask(const std::vector<std::string> &arguments) {
        std::string question;
        for (const std::string &argument : arguments)
            question += argument + '\0';
        write(question + '\0');
        return answer();
    }
    std::optional<Answer> answer() {
        char head[64];
        if (!fgets(head, sizeof head, m_out))
            return std::nullopt;
        char kind[16];
        size_t size = 0;
        if (sscanf(head, "%15s %zu", kind, &size) != 2)
            return std::nullopt;
        Answer answer{std::string(kind) == "answer", std::string(size, '\0')};
        if (std::string(kind) != "answer" && std::string(kind) != "error")
            return std::nullopt;
        if (fread(answer.bytes.data(), 1, size, m_out) != size)
            return std::nullopt;
        return answer;
    }
    // Ends the questions; the run's exit status.
    int finish() {
        if (m_in) {
            fclose(m_in);
            m_in = nullptr;
        }
        if (m_pid > 0) {
            m_status = waitProgram(m_pid);
            m_pid = -1;
        }
        return m_status;
    }
    // What the run wrote after its answers, and on standard error.
    std::string rest() {
        std::string text;
        for (int c; (c = fgetc(m_out)) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }
    std::string errors() const { return readText(m_io / "err"); }

private:
    TempDir m_io;
    pid_t m_pid = -1;
    int m_status = -2;
    std::FILE *m_in = nullptr;
    std::FILE *m_out = nullptr;
};

std::vector<std::string> PictureQuestion(const std::string &clip, const std::string &at) {
    return {"-picture", at, "-size", "160x48", "-o", "-", clip};
}

// Pictures asked one after another of one run, as a slider asks for them: forward within a group
// of pictures (decoded on from the last), back, across key frames, past the end and back, from
// one clip to another and back: each is the picture shown then, as one run of its own gives it.
TEST(Questions, PicturesInAnyOrderAreTheOnesShown) {
    struct Step {
        const char *clip;
        const char *at;
        int shown;
    };
    const Step kSteps[] = {
        {"counter.mp4", "3.7", 92},
        {"counter.mp4", "3.71", 92},  // on, but not as far as the picture decoded after it
        {"counter.mp4", "3.72", 93},
        {"counter.mp4", "3.719", 92},  // back, to before the picture last shown
        {"counter.mp4", "3.73", 93},   {"counter.mp4", "3.9", 97},
        {"counter.mp4", "5.5", 137},  // over two key frames
        {"counter.mp4", "5.53", 138},  {"counter.mp4", "7.99", 199},
        {"counter.mp4", "100", 199},   {"counter.mp4", "101", 199},
        {"counter.mp4", "2.999", 74},  {"counter.mp4", "0", 0},
        {"counter.mp4", "0.1", 2},     {"counter_bframes.mp4", "3.7", 92},
        {"counter_bframes.mp4", "3.72", 93}, {"counter_bframes.mp4", "5.53", 138},
        {"counter_bframes.mp4", "5.55", 138}, {"counter_bframes.mp4", "5.6", 140}, {"counter_bframes.mp4", "6.05", 151},
        {"counter_bframes.mp4", "2.999", 74}, {"counter.ts", "2.99", 74},
        {"counter.ts", "3.71", 92},    {"counter.ts", "3.72", 92},
        {"counter.ts", "3.8", 94},
        {"counter.ts", "0", 0},        {"counter.ts", "100", 199},
        {"counter.mp4", "3", 75},      {"counter.mp4", "3.04", 76},
    };
    QuestionsRun run;
    for (const Step &step : kSteps) {
        SCOPED_TRACE(std::string(step.clip) + " at " + step.at);
        const auto answer = run.ask(PictureQuestion(media(step.clip).string(), step.at));
        ASSERT_TRUE(answer) << run.errors();
        ASSERT_TRUE(answer->answered) << answer->bytes;
        const QImage image = decodePng(answer->bytes);
        ASSERT_EQ(image.size(), QSize(160, 48));
        EXPECT_EQ(counterNumber(image), step.shown);
    }
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.rest(), "");
    EXPECT_EQ(run.errors(), "");
}

// Key frames and lengths are answered as their own runs print them, and a question that fails
// is answered with its reason, the same as its own run's, while the run goes on.
TEST(Questions, EveryKindIsAnsweredAndAFailureLeavesTheRunGoing) {
    QuestionsRun run;
    const std::string counter = media("counter.mp4").string();
    const auto keyFrame = run.ask({"-keyframe", "3.7", counter});
    ASSERT_TRUE(keyFrame);
    EXPECT_TRUE(keyFrame->answered);
    EXPECT_EQ(keyFrame->bytes, runEncoder({"-keyframe", "3.7", counter}).out);
    const auto length = run.ask({"-length", counter});
    ASSERT_TRUE(length);
    EXPECT_TRUE(length->answered);
    EXPECT_EQ(length->bytes, runEncoder({"-length", counter}).out);
    EXPECT_EQ(length->bytes.rfind("length: ", 0), 0u) << length->bytes;
    TempDir dir;
    for (const FailingQuestion &c : kFailing) {
        std::vector<std::string> args;
        for (const std::string &arg : c.args)
            args.push_back(expand(arg, dir.path()));
        // A question's picture comes with its answer; a file is no place for it.
        if (std::find(args.begin(), args.end(), "-o") != args.end() &&
            std::find(args.begin(), args.end(), "-") == args.end())
            continue;
        SCOPED_TRACE(c.name);
        const auto failed = run.ask(args);
        ASSERT_TRUE(failed) << run.errors();
        EXPECT_FALSE(failed->answered);
        EXPECT_EQ(failed->bytes, expand(c.message, dir.path()));
        const auto picture = run.ask(PictureQuestion(counter, "3.7"));
        ASSERT_TRUE(picture && picture->answered);
        EXPECT_EQ(counterNumber(decodePng(picture->bytes)), 92);
    }
    const std::vector<std::vector<std::string>> kRefused = {
        {"-picture", "1", "-size", "32x32", "-o", (dir / "p.png").string(), counter},
        {"-questions"},
        {"-ovc", "copy", counter, "-o", (dir / "out.avi").string()},
    };
    for (const auto &question : kRefused) {
        const auto refused = run.ask(question);
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->answered) << refused->bytes;
        EXPECT_FALSE(refused->bytes.empty());
    }
    EXPECT_FALSE(fs::exists(dir / "p.png"));
    EXPECT_FALSE(fs::exists(dir / "out.avi"));
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.errors(), "");
}

// The clip last asked about stays open for the next picture; a file put in its place since is
// read afresh, not the one that was there.
TEST(Questions, AClipReplacedSinceTheLastQuestionIsReadAgain) {
    TempDir dir;
    const fs::path clip = dir / "clip.mp4";
    fs::copy_file(media("counter.mp4"), clip);
    QuestionsRun run;
    auto first = run.ask({"-picture", "1", "-size", "320x180", "-o", "-", clip.string()});
    ASSERT_TRUE(first && first->answered);
    EXPECT_EQ(decodePng(first->bytes).size(), QSize(320, 96));
    fs::remove(clip);
    fs::copy_file(media("turned_90.mp4"), clip);
    auto second = run.ask({"-picture", "1", "-size", "320x180", "-o", "-", clip.string()});
    ASSERT_TRUE(second && second->answered);
    EXPECT_EQ(decodePng(second->bytes).size(), QSize(101, 180));
    EXPECT_EQ(run.finish(), 0);
}

// The questions' own framing: the end of the input between questions ends the run well; inside
// one, or after a question too long to be one, it ends with its reason.
TEST(Questions, InputThatEndsInsideAQuestionOrRunsTooLongEndsTheRun) {
    struct Case {
        const char *name;
        std::string input;
        int status;
        const char *error;
    };
    const Case kCases[] = {
        {"nothing asked", "", 0, ""},
        {"inside a question", std::string("-length\0/t/a.mpg", 16), 1,
         "asapi: error: the questions end inside a question\n"},
        {"too long", std::string(kTooLong, 'x'), 1,
         "asapi: error: a question is longer than 65536 bytes\n"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        QuestionsRun run;
        run.write(c.input);
        EXPECT_EQ(run.finish(), c.status);
        EXPECT_EQ(run.rest(), "");
        EXPECT_EQ(run.errors(), c.error);
    }
}

}  // namespace
}  // namespace asapi::test
