/*
 * Answers the window's clip questions over a pipe. readQuestion gathers the NUL-ended arguments of
 * one question, and Answers parses them as a program command and sends them to the picture,
 * key-frame or length code. writeAnswer frames each result under an "answer" or "error" head line.
 * answerQuestions repeats this until the input ends or a stop is requested. Answers keeps the last
 * picture's clip open and opens it again when its path or file identity differs.
 */
#include "encoder/Questions.h"

#include <sys/stat.h>

#include <memory>
#include <variant>

#include "encoder/ClipLength.h"
#include "encoder/ClipPicture.h"
#include "encoder/Command.h"
#include "encoder/CopyCut.h"
#include "encoder/Stop.h"
#include "encoder/Trim.h"

namespace asapi {

namespace {

// What tells that a file is still the one opened: a clip replaced or written to since is opened
// again.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // Both the seconds and the nanoseconds of the modification time must match, so a file
    // rewritten within the same second still counts as changed wherever the file system records
    // nanoseconds.
    bool operator==(const FileIdentity &other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const std::string &path) {
    struct stat info {};
    // A clip that cannot be stat'ed has no identity, and pictureOf then opens it afresh for every
    // question.
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// The clip last asked for a picture of, open for the next.
struct OpenClip {
    std::string path;
    std::optional<FileIdentity> identity;
    InputFile input;
    // Declared after `input` because members are built in declaration order, so `input` already
    // exists when the reader is built from it; moving this field above `input` would break that.
    PictureReader reader{input};

    OpenClip(std::string path, std::optional<FileIdentity> identity, InputFile input)
        : path(std::move(path)), identity(identity), input(std::move(input)) {}
};

class Answers {
public:
    Expected<std::string> answer(const std::vector<std::string> &arguments) {
        auto command = parseProgramCommand(arguments);
        if (!command)
            return Failure{command.error()};
        if (const auto *picture = std::get_if<PictureRequest>(&command.value()))
            return pictureOf(*picture);
        if (const auto *keyFrame = std::get_if<KeyFrameRequest>(&command.value())) {
            auto start = copyStartOf(keyFrame->input, keyFrame->at);
            if (!start)
                return Failure{start.error()};
            return "keyframe: " + secondsText(start.value()) + "\n";
        }
        if (const auto *length = std::get_if<LengthRequest>(&command.value())) {
            auto played = clipLengthOf(length->input);
            if (!played)
                return Failure{played.error()};
            return lengthAnswer(played.value());
        }
        return Failure{"a question is -picture, -keyframe or -length"};
    }

private:
    Expected<std::string> pictureOf(const PictureRequest &request) {
        if (!request.toStandardOutput())
            return Failure{"a picture asked as a question comes with its answer: give -o -"};
        const std::optional<FileIdentity> identity = identityOf(request.input);
        // The open clip is kept only when both identities are known and equal and the paths match.
        // In every other case it is dropped before opening, so an open that fails leaves no clip
        // open.
        if (!m_open || !m_open->identity || !identity || m_open->path != request.input ||
            !(*m_open->identity == *identity)) {
            m_open.reset();
            auto input = InputFile::open(request.input);
            if (!input)
                return Failure{input.error()};
            m_open = std::make_unique<OpenClip>(request.input, identity, std::move(input.value()));
        }
        auto png = clipPicturePng(m_open->reader, request.at, request.boxWidth, request.boxHeight);
        // A reader that failed starts afresh next time, and so does a file that cannot be known
        // again.
        if (!png || !m_open->identity)
            m_open.reset();
        return pngText(std::move(png));
    }

    static Expected<std::string> pngText(Expected<std::vector<uint8_t>> png) {
        if (!png)
            return Failure{png.error()};
        return std::string(png.value().begin(), png.value().end());
    }

    std::unique_ptr<OpenClip> m_open;
};

}  // namespace

Expected<std::optional<std::vector<std::string>>> readQuestion(std::FILE *in) {
    std::vector<std::string> arguments;
    std::string argument;
    size_t bytes = 0;
    for (;;) {
        const int c = std::fgetc(in);
        if (c == EOF) {
            if (std::ferror(in))
                return Failure{"cannot read the questions"};
            // EOF before any byte of this call is a clean end between questions; EOF after any
            // byte, even after a whole argument, means the question was cut off.
            if (bytes == 0)
                return std::optional<std::vector<std::string>>();
            return Failure{"the questions end inside a question"};
        }
        if (++bytes > kMostQuestionBytes)
            return Failure{"a question is longer than " + std::to_string(kMostQuestionBytes) +
                           " bytes"};
        if (c != 0) {
            argument.push_back(static_cast<char>(c));
            continue;
        }
        // A NUL that follows another NUL, or comes first, ends the question. So a question that
        // starts with a NUL has no arguments, and no argument is ever empty.
        if (argument.empty())
            return std::optional<std::vector<std::string>>(std::move(arguments));
        arguments.push_back(std::move(argument));
        argument.clear();
    }
}

Status writeAnswer(std::FILE *out, bool answered, const std::string &bytes) {
    // Example: a reason of 5 bytes goes out as the line "error 5" and then exactly those 5 bytes,
    // with no newline added after them.
    if (std::fprintf(out, "%s %zu\n", answered ? "answer" : "error", bytes.size()) < 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
        return Failure{"cannot write the answers"};
    return {};
}

int answerQuestions(std::FILE *in, std::FILE *out, std::FILE *errors) {
    Answers answers;
    for (;;) {
        auto question = readQuestion(in);
        if (!question) {
            std::fprintf(errors, "asapi: error: %s\n", question.error().c_str());
            return 1;
        }
        // A stop request is checked between questions: the question just read gets no answer, and
        // the run ends with 0.
        if (!question.value() || g_stopRequested)
            return 0;
        auto answer = answers.answer(*question.value());
        // A question that fails gets its reason as an error answer and the loop goes on. Only a
        // failure to read or write ends the run, with 1.
        Status written = answer ? writeAnswer(out, true, answer.value())
                                : writeAnswer(out, false, answer.error());
        if (!written) {
            std::fprintf(errors, "asapi: error: %s\n", written.error().c_str());
            return 1;
        }
    }
}

}  // namespace asapi
