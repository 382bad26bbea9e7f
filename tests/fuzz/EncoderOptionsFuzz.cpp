// The encoder's command line (encoder/Command.h): the input is the argument list, one argument
// between NUL bytes. Whatever it holds, the reading ends in a command or a reason, and a command
// holds only what the encoder can act on. Each argument also goes through the readers of the
// option values on its own, so that their corners are reached without a whole valid line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "encoder/Command.h"
#include "encoder/Options.h"
#include "encoder/Questions.h"
#include "encoder/Trim.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using namespace asapi;

std::string joined(const std::vector<std::string> &args) {
    std::string text;
    for (const std::string &arg : args)
        text += "[" + arg + "] ";
    return text;
}

// A time read back from the text that the encoder prints for it is the same time, to the
// millisecond that the text keeps.
void checkTimeText(int64_t micros) {
    const std::string text = secondsText(micros);
    auto again = parseTrimTime(text, "-ss");
    FUZZ_CHECK(again.ok(), text + ": " + again.error());
    const int64_t millis = (micros + 500) / 1000;
    FUZZ_CHECK(again.value() == millis * 1000, std::to_string(micros) + " us printed as " + text +
                                                   " reads as " + std::to_string(again.value()));
}

void checkTime(const std::string &text) {
    auto time = parseTrimTime(text, "-ss");
    if (!time)
        return;
    FUZZ_CHECK(time.value() >= 0, text + " read as " + std::to_string(time.value()));
    checkTimeText(time.value());
}

void checkFrameRate(const std::string &text) {
    auto rate = parseFrameRate(text);
    if (!rate)
        return;
    const AVRational r = rate.value();
    FUZZ_CHECK(
        r.num > 0 && r.den > 0 && r.num <= kFrameRatePartLimit && r.den <= kFrameRatePartLimit,
        text + " read as " + std::to_string(r.num) + "/" + std::to_string(r.den));
    FUZZ_CHECK(av_cmp_q(r, AVRational{1, 1}) >= 0 && av_cmp_q(r, AVRational{240, 1}) <= 0,
               text + " read as " + std::to_string(r.num) + "/" + std::to_string(r.den));
}

void checkEncodeOptions(const EncodeOptions &o, const std::string &line) {
    FUZZ_CHECK(!o.inputs.empty() && o.inputs.size() == o.trims.size(), line);
    FUZZ_CHECK(!o.output.empty(), line);
    for (const Trim &trim : o.trims) {
        FUZZ_CHECK(trim.start >= 0 && (!trim.length || *trim.length > 0), line);
        checkTimeText(trim.start);
    }
    FUZZ_CHECK(!o.videoBitrate || *o.videoBitrate > 0, line);
    FUZZ_CHECK(!o.audioBitrate || *o.audioBitrate > 0, line);
    FUZZ_CHECK(!o.macroblockDecision || (*o.macroblockDecision >= 0 && *o.macroblockDecision <= 2),
               line);
    FUZZ_CHECK(!o.displayAspect || (std::isfinite(*o.displayAspect) && *o.displayAspect > 0), line);
    FUZZ_CHECK(o.lameQuality >= 0 && o.lameQuality <= 9, line);
    FUZZ_CHECK(o.lameBitrateKbit >= 8 && o.lameBitrateKbit <= 320, line);
    FUZZ_CHECK(!o.width || (*o.width >= 1 && *o.width <= 16384), line);
    FUZZ_CHECK(!o.height || (*o.height >= 1 && *o.height <= 16384), line);
    FUZZ_CHECK(o.channels >= 1 && o.channels <= 8, line);
    FUZZ_CHECK(o.sampleRate >= 8000 && o.sampleRate <= 192000, line);
    FUZZ_CHECK(isKnownVideoCodec(o.videoCodec) && isKnownAudioCodec(o.audioCodec), line);
    if (o.framesPerSecond)
        FUZZ_CHECK(av_cmp_q(*o.framesPerSecond, AVRational{1, 1}) >= 0 &&
                       av_cmp_q(*o.framesPerSecond, AVRational{240, 1}) <= 0,
                   line);
    // A copy takes the pictures and the sound as they are: nothing may be asked of them.
    if (o.copy)
        FUZZ_CHECK(!o.evenLoudness && !o.fadeJoints && !o.width && !o.height &&
                       !o.framesPerSecond && o.intermediate,
                   line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::string> args = fuzz::splitAtNul(data, size);
    const std::string line = joined(args);

    auto command = parseProgramCommand(args);
    if (command) {
        if (const auto *encode = std::get_if<EncodeOptions>(&command.value())) {
            checkEncodeOptions(*encode, line);
        } else if (const auto *picture = std::get_if<PictureRequest>(&command.value())) {
            FUZZ_CHECK(picture->boxWidth >= 1 && picture->boxWidth <= kMostPictureSide &&
                           picture->boxHeight >= 1 && picture->boxHeight <= kMostPictureSide,
                       line);
            FUZZ_CHECK(!picture->input.empty() && !picture->output.empty() && picture->at >= 0,
                       line);
        } else if (const auto *keyFrame = std::get_if<KeyFrameRequest>(&command.value())) {
            FUZZ_CHECK(!keyFrame->input.empty() && keyFrame->at >= 0, line);
        } else if (std::holds_alternative<QuestionsRequest>(command.value())) {
            FUZZ_CHECK(std::count_if(args.begin(), args.end(),
                                     [](const std::string &arg) { return !arg.empty(); }) == 1,
                       line);
        } else {
            // A file named like an option never stands for the file.
            const auto &length = std::get<LengthRequest>(command.value());
            FUZZ_CHECK(!length.input.empty() && length.input != "-length", line);
        }
    } else {
        FUZZ_CHECK(!command.error().empty(), line);
    }

    // The same bytes as the questions that a -questions run reads: each one a list of arguments,
    // none of them empty, and no longer than a question may be.
    if (size > 0) {
        std::FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "rb");
        FUZZ_CHECK(in != nullptr, line);
        for (;;) {
            auto question = readQuestion(in);
            if (!question || !question.value())
                break;
            size_t bytes = 0;
            for (const std::string &arg : *question.value()) {
                FUZZ_CHECK(!arg.empty() && arg.find('\0') == std::string::npos, line);
                bytes += arg.size() + 1;
            }
            FUZZ_CHECK(bytes < kMostQuestionBytes, line);
        }
        std::fclose(in);
    }

    for (const std::string &arg : args) {
        checkTime(arg);
        checkFrameRate(arg);
        EncodeOptions options;
        (void)applyLavcOpts(arg, options);
        (void)applyLameOpts(arg, options);
        (void)applyVideoFilter(arg, options);
        (void)parseDecimal(arg, "number");
    }
    return 0;
}
