// The window's questions about one clip: -picture, the PNG of the picture shown at a time,
// upright and in proportion in a box; -keyframe, where a copy cut there starts. Read back from
// the PNG (through Qt's own reader, not libav's) and from the counter clips' burnt-in numbers.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <cstdint>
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

}  // namespace
}  // namespace asapi::test
