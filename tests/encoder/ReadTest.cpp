// Reading an input whose reads stop part-way: a failed read fails the run (or the first look of a
// join with even loudness) with a reason that names the input, the end of a cut file ends the
// input early and the run goes on. The input comes through a custom I/O context that
// gives the file's bytes up to a point and then an error code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

#include "CommandLines.h"
#include "encoder/Input.h"
#include "encoder/Options.h"
#include "encoder/Transcoder.h"

namespace asapi {
namespace {

namespace fs = std::filesystem;

fs::path media(const std::string &name) {
    return fs::path(SPLICORA_TEST_MEDIA_DIR) / "encoder" / name;
}

// The bytes of a file up to `stopAt`, then `error` for every further read.
class StoppingReader {
public:
    StoppingReader(const fs::path &path, int64_t stopAt, int error)
        : m_file(std::fopen(path.c_str(), "rb")), m_stopAt(stopAt), m_error(error) {}
    ~StoppingReader() {
        if (m_file)
            std::fclose(m_file);
    }
    StoppingReader(const StoppingReader &) = delete;
    StoppingReader &operator=(const StoppingReader &) = delete;

    // A context that cannot seek, as a pipe or a network share can fail.
    AVIOContextUPtr context() {
        constexpr int kBufferSize = 4096;
        auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferSize));
        return AVIOContextUPtr(avio_alloc_context(buffer, kBufferSize, 0, this,
                                                  &StoppingReader::read, nullptr, nullptr));
    }

private:
    static int read(void *opaque, uint8_t *buf, int size) {
        auto *self = static_cast<StoppingReader *>(opaque);
        if (!self->m_file)
            return AVERROR(ENOENT);
        if (self->m_position >= self->m_stopAt)
            return self->m_error;
        const int64_t wanted = std::min<int64_t>(size, self->m_stopAt - self->m_position);
        const size_t got = std::fread(buf, 1, static_cast<size_t>(wanted), self->m_file);
        if (got == 0)
            return AVERROR_EOF;
        self->m_position += static_cast<int64_t>(got);
        return static_cast<int>(got);
    }

    std::FILE *m_file;
    int64_t m_position = 0;
    int64_t m_stopAt;
    int m_error;
};

struct StopCase {
    const char *name;
    double stopAt;  // part of the file read before the reads stop
    int error;      // what the reads give from there on
    ReadStatus last;
};

std::ostream &operator<<(std::ostream &os, const StopCase &c) {
    return os << c.name;
}

const StopCase kStops[] = {
    {"whole_file", 2.0, AVERROR_EOF, ReadStatus::End},
    {"cut_in_half", 0.5, AVERROR_EOF, ReadStatus::End},
    {"input_output_error_half_way", 0.5, AVERROR(EIO), ReadStatus::Failed},
    {"unknown_error_half_way", 0.5, AVERROR_UNKNOWN, ReadStatus::Failed},
};

class Stopping : public ::testing::TestWithParam<StopCase> {
protected:
    // The demuxer's complaints about the packet cut in two are expected here.
    void SetUp() override { av_log_set_level(AV_LOG_QUIET); }

    // MPEG program streams are read front to back, without an index at the end.
    const fs::path m_input = media("mpeg2_mp2.mpg");

    std::unique_ptr<StoppingReader> reader() const {
        const auto size = static_cast<double>(fs::file_size(m_input));
        return std::make_unique<StoppingReader>(
            m_input, static_cast<int64_t>(size * GetParam().stopAt), GetParam().error);
    }
    std::unique_ptr<StoppingReader> wholeFile() const {
        return std::make_unique<StoppingReader>(
            m_input, static_cast<int64_t>(fs::file_size(m_input)), AVERROR_EOF);
    }

    static Status transcode(const EncodeOptions &options, const InputOpener &opener) {
        std::FILE *sink = std::fopen("/dev/null", "w");
        ProgressPrinter progress(sink);
        Transcoder transcoder(options, progress, opener);
        Status status = transcoder.run();
        std::fclose(sink);
        return status;
    }
};

TEST_P(Stopping, TheReadLoopTellsAFailedReadFromTheEnd) {
    auto source = reader();
    auto input = InputFile::open("half.mpg", source->context());
    ASSERT_TRUE(input) << input.error();
    AVPacketUPtr packet = makeAVPacket();
    int packets = 0;
    ReadResult result;
    while ((result = input->read(packet.get())).status == ReadStatus::Packet) {
        ++packets;
        av_packet_unref(packet.get());
    }
    EXPECT_GT(packets, 10);
    EXPECT_EQ(result.status, GetParam().last);
    if (result.status == ReadStatus::Failed) {
        EXPECT_EQ(result.error, GetParam().error);
        EXPECT_EQ(result.reason, "cannot read 'half.mpg': " + err2str(GetParam().error));
    }
}

TEST_P(Stopping, AFailedReadFailsTheRunAndLeavesNoOutput) {
    const fs::path dir = fs::temp_directory_path() / ("asapi-read-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path output = dir / "0.avi";
    auto options = parseCommandLine(test::conversionArgs("half.mpg", output.string(), "160:120"));
    ASSERT_TRUE(options) << options.error();

    std::vector<std::unique_ptr<StoppingReader>> readers;
    auto opener = [&](const std::string &path) {
        readers.push_back(reader());
        return InputFile::open(path, readers.back()->context());
    };
    Status status = transcode(options.value(), opener);

    if (GetParam().last == ReadStatus::End) {
        EXPECT_TRUE(status) << status.error();
        EXPECT_TRUE(fs::exists(output));
    } else {
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error(), "cannot read 'half.mpg': " + err2str(GetParam().error));
        EXPECT_FALSE(fs::exists(output));
    }
    fs::remove_all(dir);
}

// A join with even loudness reads each input once more first, for its sound alone. Only that
// read stops here: the run's own reads get the whole file.
TEST_P(Stopping, AFailedReadInTheFirstLookFailsTheJoinAndNamesTheInput) {
    const fs::path dir = fs::temp_directory_path() / ("asapi-look-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path output = dir / "joined.avi";
    std::vector<std::string> args = test::conversionArgs("half.mpg", output.string(), "160:120");
    for (const char *arg : {"-lavcopts", "vcodec=mpeg4", "-evenloudness"})
        args.push_back(arg);
    auto options = parseCommandLine(args);
    ASSERT_TRUE(options) << options.error();
    ASSERT_FALSE(options->intermediate);

    // The first look is the second time that the input is opened, after the run's first look at
    // its streams.
    std::vector<std::unique_ptr<StoppingReader>> readers;
    auto opener = [&](const std::string &path) {
        readers.push_back(readers.size() == 1 ? reader() : wholeFile());
        return InputFile::open(path, readers.back()->context());
    };
    Status status = transcode(options.value(), opener);

    if (GetParam().last == ReadStatus::End) {
        EXPECT_TRUE(status) << status.error();
        EXPECT_TRUE(fs::exists(output));
        EXPECT_EQ(readers.size(), 3u);
    } else {
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error(), "cannot read 'half.mpg': " + err2str(GetParam().error));
        EXPECT_FALSE(fs::exists(output));
        EXPECT_EQ(readers.size(), 2u) << "the join read on after its first look failed";
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Encoder, Stopping, ::testing::ValuesIn(kStops), [](const auto &info) {
    return std::string(info.param.name);
});

// A stream that the demuxer finds only while reading was not chosen when the file was opened: its
// packets are passed over, so that the readers' tables, sized by the streams at the open, hold
// every packet read. A copy's first look wrote past its table on such a file that the media fuzz
// target made (tests/fuzz/media_read/stream-found-late.flv).
TEST(Reading, AStreamFoundWhileReadingGivesNoPackets) {
    auto input = InputFile::open(media("sound_found_late.flv").string());
    ASSERT_TRUE(input) << input.error();
    AVFormatContext *format = input->format();
    const unsigned atOpen = format->nb_streams;
    for (unsigned i = 0; i < atOpen; ++i)
        format->streams[i]->discard = AVDISCARD_DEFAULT;
    AVPacketUPtr packet = makeAVPacket();
    int packets = 0;
    while (input->read(packet.get()).status == ReadStatus::Packet) {
        EXPECT_LT(static_cast<unsigned>(packet->stream_index), atOpen);
        ++packets;
        av_packet_unref(packet.get());
    }
    EXPECT_GT(packets, 100);
    EXPECT_GT(format->nb_streams, atOpen) << "no stream was found while reading";
}

}  // namespace
}  // namespace asapi
