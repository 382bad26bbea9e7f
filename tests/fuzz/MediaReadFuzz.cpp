// The encoder's reading of media (encoder/Input.h) from memory: the input is a media file's
// bytes, read through a custom reader as the encoder reads a file, and taken down each of the
// encoder's paths as far as they go without a file system: a conversion that joins it to itself
// with a cut, fades and even loudness (Transcoder), a copy of it with a cut (Copier), the picture
// shown at a time (clipPicturePng) and where a copy cut starts (copyStartOf).
//
// The bounds are those of FFmpeg's own fuzzers: pictures of at most 1024x1024 pixels and sound
// frames of at most 256 Ki samples a decoder takes; the reader serves at most 64 times the input
// plus 1 MiB (seeks read bytes again), which also bounds the packets and so the frames decoded;
// and each path ends after two seconds through libav's interrupt callback, the reader and the
// encoder's own stop (the flag that a signal sets, looked at between frames), so that no input
// hangs: a file whose stamps claim hours fills them with pictures only until then.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "encoder/Av.h"
#include "encoder/ClipPicture.h"
#include "encoder/Copier.h"
#include "encoder/CopyCut.h"
#include "encoder/Input.h"
#include "encoder/Options.h"
#include "encoder/Progress.h"
#include "encoder/Stop.h"
#include "encoder/Transcoder.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using namespace asapi;
using Clock = std::chrono::steady_clock;

constexpr int64_t kMaxPixels = 1024 * 1024;
constexpr int64_t kMaxSamples = 256 * 1024;
constexpr uint64_t kServedPerByte = 64;
constexpr uint64_t kServedBeyond = 1 << 20;
constexpr auto kPathBudget = std::chrono::seconds(2);
constexpr int kReaderBuffer = 4096;
constexpr int64_t kPictureAt = 300000;  // microseconds

// The input being read, and how much of the budget of the path under way is left.
struct Budget {
    const uint8_t *data = nullptr;
    size_t size = 0;
    Clock::time_point deadline;
    uint64_t served = 0;

    void start() {
        deadline = Clock::now() + kPathBudget;
        served = 0;
        g_stopRequested = 0;
    }
    // Once over, the encoder's stop is asked for, as a signal asks for it.
    bool over() {
        if (Clock::now() > deadline || served > kServedPerByte * size + kServedBeyond)
            g_stopRequested = 1;
        return g_stopRequested != 0;
    }
};
Budget g_budget;

// With SPLICORA_FUZZ_VERBOSE set, how each path ended and the time it took, to see how far an
// input gets.
void tell(const char *path, bool ok, const std::string &reason) {
    static const bool verbose = std::getenv("SPLICORA_FUZZ_VERBOSE") != nullptr;
    if (!verbose)
        return;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(g_budget.deadline - Clock::now());
    std::fprintf(stderr, "%s: %s (%lld ms)\n", path, ok ? "done" : reason.c_str(),
                 static_cast<long long>((kPathBudget - left).count()));
}

// One opening's place in the input; each opening reads from the start on its own.
struct Reader {
    int64_t position = 0;
};
// The readers of the input under way, kept until every opening of it is gone.
std::list<Reader> g_readers;

int readBytes(void *opaque, uint8_t *buffer, int size) {
    auto *reader = static_cast<Reader *>(opaque);
    if (g_budget.over())
        return AVERROR_EXIT;
    const int64_t left = static_cast<int64_t>(g_budget.size) - reader->position;
    if (left <= 0)
        return AVERROR_EOF;
    const int count = static_cast<int>(std::min<int64_t>(left, size));
    std::memcpy(buffer, g_budget.data + reader->position, count);
    reader->position += count;
    g_budget.served += count;
    return count;
}

int64_t seekBytes(void *opaque, int64_t offset, int whence) {
    auto *reader = static_cast<Reader *>(opaque);
    const int64_t size = static_cast<int64_t>(g_budget.size);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return size;
    int64_t from = 0;
    if (whence == SEEK_CUR)
        from = reader->position;
    else if (whence == SEEK_END)
        from = size;
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // Within the file only; a position past it would read nothing anyway.
    if (offset < -from || offset > size - from)
        return AVERROR(EINVAL);
    reader->position = from + offset;
    return reader->position;
}

int interrupted(void *) {
    return g_budget.over() ? 1 : 0;
}

Expected<InputFile> openFromMemory(const std::string &name) {
    Reader &reader = g_readers.emplace_back();
    auto *buffer = static_cast<uint8_t *>(av_malloc(kReaderBuffer));
    if (!buffer)
        return Failure{"out of memory"};
    AVIOContext *io =
        avio_alloc_context(buffer, kReaderBuffer, 0, &reader, readBytes, nullptr, seekBytes);
    if (!io) {
        av_free(buffer);
        return Failure{"out of memory"};
    }
    return InputFile::open(
        name, AVIOContextUPtr(io),
        ReadBounds{kMaxPixels, kMaxSamples, AVIOInterruptCB{interrupted, nullptr}});
}

// The runs' progress lines go nowhere; each is a moment to look at the clock, as the frames that
// a long gap in the stamps asks for are written without reading anything.
ssize_t progressWritten(void *, const char *, size_t size) {
    g_budget.over();
    return static_cast<ssize_t>(size);
}

std::FILE *progressFile() {
    static std::FILE *file =
        fopencookie(nullptr, "w", {nullptr, progressWritten, nullptr, nullptr});
    return file;
}

const std::filesystem::path &outputFolder() {
    static const std::filesystem::path folder = [] {
        // In memory where the system has it: every input writes an output.
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "asapi-fuzz-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void removeOutputFolder() {
    std::error_code error;
    std::filesystem::remove_all(outputFolder(), error);
}

EncodeOptions optionsOf(const std::vector<std::string> &args) {
    auto options = parseCommandLine(args);
    FUZZ_CHECK(options.ok(), options.error());
    return options.value();
}

void convert() {
    const std::string output = (outputFolder() / "joined.avi").string();
    const EncodeOptions options =
        optionsOf({"first.avi", "-ss",         "0.2",         "-endpos",
                   "0.6",       "second.mp4",  "-o",          output,
                   "-ovc",      "lavc",        "-lavcopts",   "vcodec=mpeg4:vbitrate=64:mbd=0",
                   "-vf",       "scale=32:24", "-ofps",       "10",
                   "-oac",      "pcm",         "-srate",      "8000",
                   "-channels", "1",           "-fadejoints", "-evenloudness"});
    ProgressPrinter progress(progressFile());
    Transcoder transcoder(options, progress, openFromMemory);
    g_budget.start();
    const Status status = transcoder.run();
    tell("conversion", status.ok(), status.error());
}

void copy() {
    const std::string output = (outputFolder() / "copied.mkv").string();
    const EncodeOptions options =
        optionsOf({"first.mkv", "-ss", "0.2", "-endpos", "0.6", "second.mkv", "-o", output, "-ovc",
                   "copy", "-oac", "copy"});
    ProgressPrinter progress(progressFile());
    Copier copier(options, progress, openFromMemory, openFromMemory);
    g_budget.start();
    const Status status = copier.run();
    tell("copy", status.ok(), status.error());
}

void picture() {
    g_budget.start();
    auto input = openFromMemory("clip.mp4");
    if (!input)
        return tell("picture", false, input.error());
    constexpr int kBoxWidth = 40;
    constexpr int kBoxHeight = 30;
    auto png = clipPicturePng(input.value(), kPictureAt, kBoxWidth, kBoxHeight);
    tell("picture", png.ok(), png.error());
    if (!png)
        return;
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    FUZZ_CHECK(png.value().size() > sizeof kSignature &&
                   std::memcmp(png.value().data(), kSignature, sizeof kSignature) == 0,
               "the picture is no PNG");
}

void keyFrame() {
    g_budget.start();
    auto input = openFromMemory("clip.mp4");
    if (!input)
        return tell("key frame", false, input.error());
    auto start = copyStartOf(input.value(), kPictureAt);
    tell("key frame", start.ok(), start.error());
    if (start)
        FUZZ_CHECK(start.value() >= 0, std::to_string(start.value()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    av_log_set_level(AV_LOG_QUIET);
    outputFolder();
    std::atexit(removeOutputFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    g_budget.data = data;
    g_budget.size = size;
    convert();
    copy();
    picture();
    keyFrame();
    g_readers.clear();
    g_stopRequested = 0;
    return 0;
}
