// asapi.dll: the encoder that the joiner runs, once per input and once for the join, and that
// the window asks for the pictures of clips, where a copied cut starts and how long a clip plays.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "encoder/Av.h"
#include "encoder/ClipLength.h"
#include "encoder/ClipPicture.h"
#include "encoder/Command.h"
#include "encoder/Copier.h"
#include "encoder/Questions.h"
#include "encoder/CopyCut.h"
#include "encoder/Stop.h"
#include "encoder/Transcoder.h"

namespace {

void requestStop(int) {
    asapi::g_stopRequested = 1;
}

int fail(const std::string &message) {
    std::fprintf(stderr, "asapi: error: %s\n", message.c_str());
    return 1;
}

// A question's answer, on standard output alone.
int answer(const std::string &text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        return fail("cannot write the answer to standard output");
    return 0;
}

// Questions one after another: their answers keep standard output to themselves, so nothing else
// that might write there (a library's message) can break them up; standard error is let go too.
int answerQuestions() {
    const int answers = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::FILE *out = answers >= 0 ? ::fdopen(answers, "wb") : nullptr;
    if (!out || nowhere < 0 || ::dup2(nowhere, STDOUT_FILENO) < 0)
        return fail("cannot keep standard output for the answers");
    const int errors = ::dup(STDERR_FILENO);
    std::FILE *errorOut = errors >= 0 ? ::fdopen(errors, "w") : stderr;
    ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
    return asapi::answerQuestions(stdin, out, errorOut);
}

}  // namespace

int main(int argc, char **argv) {
    // Only our own one-line messages reach the pipe; libav's chatter would bury them.
    av_log_set_level(std::getenv("ASAPI_DEBUG") ? AV_LOG_VERBOSE : AV_LOG_QUIET);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    std::signal(SIGHUP, requestStop);
    // A reader that went away must not kill the run before it can clean up.
    std::signal(SIGPIPE, SIG_IGN);

    auto command = asapi::parseProgramCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (!command)
        return fail(command.error());

    if (std::holds_alternative<asapi::QuestionsRequest>(command.value()))
        return answerQuestions();

    // The questions about one clip: standard output carries the answer alone.
    if (const auto *picture = std::get_if<asapi::PictureRequest>(&command.value())) {
        if (auto status = asapi::makeClipPicture(*picture); !status)
            return fail(status.error());
        return 0;
    }
    if (const auto *keyFrame = std::get_if<asapi::KeyFrameRequest>(&command.value())) {
        auto start = asapi::copyStartOf(keyFrame->input, keyFrame->at);
        if (!start)
            return fail(start.error());
        return answer("keyframe: " + asapi::secondsText(start.value()) + "\n");
    }
    if (const auto *length = std::get_if<asapi::LengthRequest>(&command.value())) {
        auto played = asapi::clipLengthOf(length->input);
        if (!played)
            return fail(played.error());
        return answer(asapi::lengthAnswer(played.value()));
    }

    const auto &options = std::get<asapi::EncodeOptions>(command.value());
    asapi::ProgressPrinter progress(stdout);
    asapi::Status status;
    if (options.copy) {
        asapi::Copier copier(options, progress);
        status = copier.run();
    } else {
        asapi::Transcoder transcoder(options, progress);
        status = transcoder.run();
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
    if (!status)
        return fail(status.error());
    return 0;
}
