// Pictures in the joined output: upright as players show them, each in its own proportions with
// black bars filling the rest of the frame. Every clip goes the program's way: a conversion at
// the profile's frame size, then the join.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

// The bounding box of the pixels brighter than the bars.
struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Area lightArea(const std::vector<unsigned char> &grey, int width, int height) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (grey[static_cast<size_t>(y) * width + x] > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The brightest pixel outside `area` grown by `margin` on every side: the bars' blackness, with
// the codec's ringing along the picture's edges left aside.
int brightestOutside(const std::vector<unsigned char> &grey,
                     int width,
                     int height,
                     const Area &area,
                     int margin) {
    int brightest = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= area.left - margin && x < area.left + area.width + margin &&
                                y >= area.top - margin && y < area.top + area.height + margin;
            if (!inside)
                brightest = std::max<int>(brightest, grey[static_cast<size_t>(y) * width + x]);
        }
    }
    return brightest;
}

// Where the white mark lies, as fractions of the area across and down.
std::pair<double, double> markWithin(const std::vector<unsigned char> &grey,
                                     int width,
                                     const Area &area) {
    double sumX = 0, sumY = 0;
    long count = 0;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (grey[static_cast<size_t>(y) * width + x] > 220) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    if (count == 0)
        return {-1, -1};
    return {(sumX / count - area.left) / area.width, (sumY / count - area.top) / area.height};
}

std::vector<std::string> convertAll(const TempDir &dir,
                                    const std::vector<std::string> &clips,
                                    const std::string &size) {
    std::vector<std::string> intermediates;
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::string out = (dir / (std::to_string(i) + ".avi")).string();
        RunResult run = runEncoder(conversionArgs(media(clips[i]).string(), out, size));
        EXPECT_EQ(run.exitCode, 0) << clips[i] << ": " << run.err;
        intermediates.push_back(out);
    }
    return intermediates;
}

const char kAviOptions[] =
    " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
    "vbr=2:q=6 -channels 2 -vf scale=640:480 -srate 44100";

struct TurnCase {
    const char *file;  // stored 1920x1080 with the mark top left
    const char *shown;
    int areaWidth;  // in the 640x480 frame
    int areaHeight;
    double markX;  // 0 left .. 1 right
    double markY;  // 0 top .. 1 bottom
};

std::ostream &operator<<(std::ostream &os, const TurnCase &c) {
    return os << c.file << " (" << c.shown << ")";
}

const TurnCase kTurns[] = {
    {"turned_90.mp4", "a quarter turn clockwise: a portrait phone clip", 270, 480, 1, 0},
    {"turned_270.mp4", "a quarter turn anticlockwise", 270, 480, 0, 1},
    {"turned_180.mp4", "upside down", 640, 360, 1, 1},
    {"mirrored.mp4", "mirrored left to right", 640, 360, 1, 0},
};

class Turned : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turned, ComesOutAsShownInItsOwnProportions) {
    const TurnCase &c = GetParam();
    TempDir dir;
    const auto inputs = convertAll(dir, {c.file}, "640:480");
    const auto output = dir / "movie.avi";
    RunResult run = runEncoder(joinArgs(inputs, output.string(), kAviOptions));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto grey = greyPicture(output, 0.5, 640, 480);
    ASSERT_FALSE(grey.empty());
    const Area area = lightArea(grey, 640, 480);
    EXPECT_NEAR(area.width, c.areaWidth, 640 * 0.02);
    EXPECT_NEAR(area.height, c.areaHeight, 480 * 0.02);
    EXPECT_NEAR(area.left, (640 - c.areaWidth) / 2, 640 * 0.02);
    EXPECT_NEAR(area.top, (480 - c.areaHeight) / 2, 480 * 0.02);
    const auto [x, y] = markWithin(grey, 640, area);
    EXPECT_NEAR(x, c.markX, 0.2);
    EXPECT_NEAR(y, c.markY, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Encoder, Turned, ::testing::ValuesIn(kTurns));

// A container that could carry a display matrix gets none: the pictures are upright already.
TEST(Encoder, OutputCarriesNoTurnOfItsOwn) {
    TempDir dir;
    const auto output = dir / "movie.mp4";
    RunResult run = runEncoder({media("turned_90.mp4").string(), "-o", output.string(), "-ovc",
                                "lavc", "-lavcopts", "vcodec=mpeg4:autoaspect", "-oac", "lavc",
                                "-lavcopts", "acodec=aac", "-vf", "scale=480:640"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RunResult sideData = runProgram(
        "ffprobe", {"-v", "error", "-show_entries", "stream_side_data", output.string()});
    EXPECT_EQ(sideData.out.find("Display Matrix"), std::string::npos) << sideData.out;
    const auto grey = greyPicture(output, 0.5, 480, 640);
    ASSERT_FALSE(grey.empty());
    const Area area = lightArea(grey, 480, 640);
    EXPECT_NEAR(area.width, 360, 480 * 0.02);
    EXPECT_NEAR(area.height, 640, 640 * 0.02);
    const auto [x, y] = markWithin(grey, 480, area);
    EXPECT_GT(x, 0.8);
    EXPECT_LT(y, 0.2);
}

// Four shapes joined into one output; each must fill exactly the area that its own proportions
// give inside the frame.
struct FitCase {
    const char *name;
    const char *size;
    const char *lavcopts;
    int width;
    int height;
    const char *displayAspect;
    // Picture areas of the wide, the 4:3, the portrait and the anamorphic DV clip.
    Area areas[4];
};

std::ostream &operator<<(std::ostream &os, const FitCase &c) {
    return os << c.name;
}

const FitCase kFits[] = {
    {"autoaspect_640x480",
     "640:480",
     "vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect",
     640,
     480,
     "4:3",
     {{0, 60, 640, 360}, {0, 0, 640, 480}, {185, 0, 270, 480}, {0, 60, 640, 360}}},
    // Pixels of 64:45: the wide clips fill the frame, the others get bars at the sides.
    {"aspect_16_9_720x576",
     "720:576",
     "vcodec=mpeg4:vbitrate=800:mbd=2:aspect=16:9",
     720,
     576,
     "16:9",
     {{0, 0, 720, 576}, {90, 0, 540, 576}, {246, 0, 228, 576}, {0, 0, 720, 576}}},
};

class Fitted : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitted, EveryPictureKeepsItsProportionsWithBarsAround) {
    const FitCase &c = GetParam();
    TempDir dir;
    const auto inputs =
        convertAll(dir, {"wide.mp4", "square.mp4", "portrait.mp4", "dv_wide.avi"}, c.size);
    const auto output = dir / "movie.avi";
    const std::string options =
        std::string(" -ovc lavc -lavcopts ") + c.lavcopts +
        " -oac mp3lame -lameopts vbr=2:q=6 -channels 2 -vf scale=" + c.size + " -srate 44100";
    RunResult run = runEncoder(joinArgs(inputs, output.string(), options));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const MediaFacts facts = probe(output);
    ASSERT_TRUE(facts.video);
    EXPECT_EQ(facts.video->width, c.width);
    EXPECT_EQ(facts.video->height, c.height);
    EXPECT_EQ(facts.video->displayAspect, c.displayAspect);

    const char *clips[] = {"wide", "square", "portrait", "dv_wide"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(clips[i]);
        // Each clip lasts 1 s.
        const auto grey = greyPicture(output, i + 0.5, c.width, c.height);
        ASSERT_FALSE(grey.empty());
        const Area area = lightArea(grey, c.width, c.height);
        const Area &want = c.areas[i];
        EXPECT_NEAR(area.left, want.left, c.width * 0.02);
        EXPECT_NEAR(area.width, want.width, c.width * 0.02);
        EXPECT_NEAR(area.top, want.top, c.height * 0.02);
        EXPECT_NEAR(area.height, want.height, c.height * 0.02);
        EXPECT_LT(brightestOutside(grey, c.width, c.height, want, 4), 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Encoder, Fitted, ::testing::ValuesIn(kFits), [](const auto &info) {
    return std::string(info.param.name);
});

// Clips whose container and codec disagree on the pixels' shape: the sample aspect that shapes
// the intermediate's frame is the one that places the picture in it, so the picture fills it.
struct DisagreeingCase {
    const char *name;
    const char *clip;
};

std::ostream &operator<<(std::ostream &os, const DisagreeingCase &c) {
    return os << c.name;
}

const DisagreeingCase kDisagreeing[] = {
    {"h263_qcif_in_3gp", "h263_qcif.3gp"},
    {"h263_cif_in_3gp", "h263_cif.3gp"},
    {"mpeg4_16_11_in_square_mp4", "mpeg4_sar_square_box.mp4"},
};

// The last crop=W:H:X:Y that cropdetect gives over the file.
std::optional<Area> detectedCrop(const std::filesystem::path &file) {
    const std::string report = filterReport(file, "-vf", "cropdetect");
    const std::regex crop("crop=([0-9]+):([0-9]+):([0-9]+):([0-9]+)");
    std::optional<Area> last;
    for (auto it = std::sregex_iterator(report.begin(), report.end(), crop);
         it != std::sregex_iterator(); ++it)
        last = Area{std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[1]),
                    std::stoi((*it)[2])};
    return last;
}

class Disagreeing : public ::testing::TestWithParam<DisagreeingCase> {};

TEST_P(Disagreeing, IntermediatePictureFillsItsFrame) {
    TempDir dir;
    const auto intermediate = dir / "clip.avi";
    RunResult run = runEncoder(
        conversionArgs(media(GetParam().clip).string(), intermediate.string(), "640:480"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::optional<Area> crop = detectedCrop(intermediate);
    ASSERT_TRUE(crop);
    // cropdetect rounds its sizes to steps of a few pixels.
    EXPECT_GE(crop->width, 636) << crop->left;
    EXPECT_GE(crop->height, 476) << crop->top;
    EXPECT_LE(crop->left, 2);
    EXPECT_LE(crop->top, 2);
}

INSTANTIATE_TEST_SUITE_P(Encoder,
                         Disagreeing,
                         ::testing::ValuesIn(kDisagreeing),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace asapi::test
