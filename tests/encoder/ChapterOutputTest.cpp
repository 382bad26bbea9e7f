// The output file's chapters when the joints come out elsewhere than the inputs' first look placed
// them: every container that carries chapters shows them where the inputs really start. MP4, MOV
// and Matroska write chapters at the end only when none were there at the start; ASF only with its
// header, which it writes again at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>

#include <unistd.h>

#include "../common/ProbeOutput.h"
#include "encoder/Formats.h"
#include "encoder/Output.h"

namespace asapi {
namespace {

namespace fs = std::filesystem;

// One output container to test: the file extension that picks it, the video and audio codec names,
// and the audio sample rate.
struct OutputCase {
    const char *extension;
    const char *video;
    const char *audio;
    int sampleRate;
};

// Prints the case by its extension, so a failing instance is reported by its container.
std::ostream &operator<<(std::ostream &os, const OutputCase &c) {
    return os << c.extension;
}

const OutputCase kOutputs[] = {
    {".mp4", "h264", "aac", 44100},   {".mov", "mpeg4", "aac", 44100},
    {".mkv", "h264", "aac", 48000},   {".webm", "vp9", "opus", 48000},
    {".wmv", "wmv2", "wmav2", 44100}, {".asf", "msmpeg4", "wmav2", 44100},
};

// Each test gets its own fresh folder under the temporary directory. The process id and a random
// number keep parallel runs apart.
class ChapterOutput : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override {
        std::random_device random;
        m_dir = fs::temp_directory_path() /
                ("asapi-chapters-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The error code keeps a failed removal from throwing in TearDown.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
};

TEST_P(ChapterOutput, ShowsTheJointsAsTheyCameNotAsPlanned) {
    const OutputCase &c = GetParam();
    EncodeOptions options;
    options.intermediate = false;
    options.output = (m_dir / (std::string("movie") + c.extension)).string();
    options.videoCodec = c.video;
    options.videoBitrate = 400000;
    options.audioEncoder = AudioEncoder::Lavc;
    options.audioCodec = c.audio;
    options.sampleRate = c.sampleRate;
    auto formats = chooseFormats(options);
    ASSERT_TRUE(formats) << formats.error();
    PictureFormat picture;
    picture.width = 160;
    picture.height = 120;
    picture.frameRate = AVRational{30, 1};

    OutputFile output;
    ASSERT_TRUE(output.configure(options, formats.value(), picture));
    const std::vector<std::string> titles = {"Fête à Zoë 1", "two", "three"};
    // The planned joints (0, 10, 20 of 30) differ from those placed after the frames (0, 25, 40 of
    // 60), so the read-back shows which set the file kept.
    ASSERT_TRUE(output.planChapters(chaptersAt(titles, {0, 10, 20}, 30)));
    ASSERT_TRUE(output.create(options.output));
    for (int i = 0; i < 60; ++i) {
        AVFrameUPtr frame(av_frame_alloc());
        ASSERT_TRUE(frame);
        frame->width = output.videoEncoder()->width;
        frame->height = output.videoEncoder()->height;
        frame->format = output.videoEncoder()->pix_fmt;
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        // Fills three planes, the second and third at half height, as in a 4:2:0 layout. Luma 16
        // and chroma 128 make black.
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? frame->height : frame->height / 2;
            std::fill_n(frame->data[plane], frame->linesize[plane] * rows, plane == 0 ? 16 : 128);
        }
        // Sixty frames at 30 fps make 2 s, so the placed joints at 25 and 40 fall inside the
        // picture.
        frame->pts = i;
        ASSERT_TRUE(output.writeVideo(std::move(frame)));
    }
    // The real joints are placed once every frame is written and before finish() closes the file.
    ASSERT_TRUE(output.placeChapters(chaptersAt(titles, {0, 25, 40}, 60)));
    const Status finished = output.finish();
    ASSERT_TRUE(finished) << finished.error();

    const ffprobe::Chapters read = ffprobe::chapters(QString::fromStdString(options.output));
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.list.size(), 3u);
    // Frame 25 at 30 fps is 0.8333 s and frame 40 is 1.3333 s. The 0.002 tolerance allows for
    // millisecond rounding.
    const double starts[] = {0, 25 / 30.0, 40 / 30.0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_NEAR(read.list[i].start, starts[i], 0.002);
        EXPECT_EQ(read.list[i].title, titles[i]);
    }
    // Rewriting ASF's header in place must leave the file whole.
    QProcess ffmpeg;
    // Merged channels let readAll() see what ffmpeg prints on standard error, where -v error sends
    // its complaints.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", QString::fromStdString(options.output),
                            "-f", "null", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    // Decoding the whole file prints nothing only when ffmpeg found no errors in it.
    EXPECT_EQ(ffmpeg.readAll().toStdString(), "");
}

// Names each instance by its extension without the dot, e.g. "mp4", because test names cannot hold
// a dot.
INSTANTIATE_TEST_SUITE_P(Encoder,
                         ChapterOutput,
                         ::testing::ValuesIn(kOutputs),
                         [](const auto &info) { return std::string(info.param.extension + 1); });

}  // namespace
}  // namespace asapi
