// A chapter at each joint: the join of intermediates and the one pass over the sources, into every
// output type, read back with ffprobe -show_chapters.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "CommandLines.h"
#include "Harness.h"

namespace asapi::test {
namespace {

// Three sources of 3 s, 2.5 s and 2 s (the last without sound), under names that the titles must
// keep: blanks and letters beyond ASCII, and a dot before the extension.
const char *const kSources[] = {"h264_aac.mp4", "mpeg4_pcm.mov", "video_only.avi"};
const char *const kNames[] = {"Fête à Zoë 1.mp4", "two.mov", "clip.three.avi"};
const char *const kTitles[] = {"Fête à Zoë 1", "two", "clip.three"};
const double kJoints[] = {0, 3.0, 5.5};
// ffprobe gives MP4 and MOV chapters in milliseconds.
const double kOneFrame = 1.0 / 30 + 0.001;

// The sources under their names, and their intermediates made with the conversion's command
// line under names of their own, as the job names them.
class Chapters : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        m_sources.clear();
        m_intermediates.clear();
        m_dir = std::make_unique<TempDir>();
        for (int i = 0; i < 3; ++i) {
            const auto source = *m_dir / kNames[i];
            std::filesystem::copy_file(media(kSources[i]), source);
            m_sources.push_back(source.string());
            const std::string out = (*m_dir / (std::to_string(i) + ".avi")).string();
            RunResult run = runEncoder(conversionArgs(source.string(), out, "160:120"));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            m_intermediates.push_back(out);
        }
    }
    static void TearDownTestSuite() {
        m_sources.clear();
        m_intermediates.clear();
        m_dir.reset();
    }

    static std::unique_ptr<TempDir> m_dir;
    static std::vector<std::string> m_sources;
    static std::vector<std::string> m_intermediates;
};

std::unique_ptr<TempDir> Chapters::m_dir;
std::vector<std::string> Chapters::m_sources;
std::vector<std::string> Chapters::m_intermediates;

struct ChapterCase {
    const char *extension;
    const char *options;  // the option builder's text
    bool chapters;        // whether the container carries them
};

std::ostream &operator<<(std::ostream &os, const ChapterCase &c) {
    return os << c.extension;
}

const ChapterCase kCases[] = {
    {".mp4",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=96 -channels 2 -vf scale=160:120 -srate 44100",
     true},
    {".mov",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac pcm   -channels 2 -vf "
     "scale=160:120 -srate 44100",
     true},
    {".mkv",
     " -ovc lavc -lavcopts vcodec=h264:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 48000",
     true},
    {".webm",
     " -ovc lavc -lavcopts vcodec=vp9:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=opus:abitrate=96 -channels 2 -vf scale=160:120 -srate 48000",
     true},
    {".wmv",
     " -ovc lavc -lavcopts vcodec=wmv2:vbitrate=800:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=wmav2:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100",
     true},
    {".asf",
     " -ovc lavc -lavcopts vcodec=msmpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
     "abr:br=128 -channels 2 -vf scale=160:120 -srate 44100",
     true},
    {".avi",
     " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=6 -channels 2 -vf scale=160:120 -srate 44100",
     false},
    {".mpg",
     " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
     "acodec=mp2:abitrate=128 -channels 2 -vf scale=160:120 -srate 44100",
     false},
    {".vob",
     " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=1500:mbd=2:aspect=16:9 -oac lavc -lavcopts "
     "acodec=ac3:abitrate=224 -channels 2 -vf scale=160:120 -srate 48000",
     false},
    {".flv",
     " -ovc lavc -lavcopts vcodec=flv:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
     "vbr=2:q=4 -channels 1 -vf scale=160:120 -srate 22050",
     false},
};

class ChaptersIn : public Chapters, public ::testing::WithParamInterface<ChapterCase> {
protected:
    // Checks the output's chapters: one per input at its joint, titled with the source's name,
    // or none at all.
    static void expectChapters(const std::filesystem::path &output, bool carried) {
        const ffprobe::Chapters read = ffprobe::chapters(QString::fromStdString(output.string()));
        ASSERT_EQ(read.error, "");
        if (!carried) {
            EXPECT_EQ(read.list.size(), 0u);
            return;
        }
        ASSERT_EQ(read.list.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(kTitles[i]);
            EXPECT_NEAR(read.list[i].start, kJoints[i], kOneFrame);
            EXPECT_EQ(read.list[i].title, kTitles[i]);
            if (i + 1 < 3) {
                EXPECT_NEAR(read.list[i].end, kJoints[i + 1], kOneFrame);
            }
        }
    }
};

TEST_P(ChaptersIn, JoiningIntermediatesNamesEachSourceAtItsJoint) {
    const ChapterCase &c = GetParam();
    TempDir out;
    const auto output = out / (std::string("movie") + c.extension);
    RunResult run = runEncoder(joinArgs(m_intermediates, output.string(), c.options));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectChapters(output, c.chapters);
    EXPECT_EQ(decodeErrors(output), "");
}

TEST_P(ChaptersIn, OnePassNamesEachSourceAtItsJoint) {
    const ChapterCase &c = GetParam();
    TempDir out;
    const auto output = out / (std::string("movie") + c.extension);
    std::vector<std::string> args = joinArgs(m_sources, output.string(), c.options);
    args.push_back("-ofps");
    args.push_back("30");
    RunResult run = runEncoder(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectChapters(output, c.chapters);
    EXPECT_EQ(decodeErrors(output), "");
}

INSTANTIATE_TEST_SUITE_P(Encoder, ChaptersIn, ::testing::ValuesIn(kCases), [](const auto &info) {
    return std::string(info.param.extension + 1);
});

// An intermediate that names no source (made by another program, or renamed by hand) stands for
// itself: its own file name is the title.
TEST_F(Chapters, AnInputThatNamesNoSourceIsTitledWithItsOwnName) {
    TempDir out;
    const auto plain = out / "Straße am Meer.avi";
    RunResult made = runProgram("ffmpeg", {"-nostdin", "-v", "error", "-i", m_intermediates[1],
                                           "-map_metadata", "-1", "-c", "copy", plain.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto output = out / "movie.mkv";
    RunResult run = runEncoder(
        joinArgs({m_intermediates[0], plain.string()}, output.string(), kCases[2].options));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ffprobe::Chapters read = ffprobe::chapters(QString::fromStdString(output.string()));
    ASSERT_EQ(read.list.size(), 2u) << read.error;
    EXPECT_EQ(read.list[0].title, kTitles[0]);
    EXPECT_EQ(read.list[1].title, "Straße am Meer");
}

}  // namespace
}  // namespace asapi::test
