// The window's questions about clips (a picture, a key frame, a length), asked one after another
// of one encoder process that it keeps running: each run of its own would spend longer starting
// (loading the FFmpeg libraries and what they bring) and opening the clip than answering, and a
// trim dialog's slider asks many questions of one clip. The clip last asked about stays open,
// with its decoder, for the next picture (encoder/ClipPicture.h).
//
// On standard input a question is its command line's arguments, each ended by a NUL byte, and
// one more NUL byte ends the question:
//     -picture S -size WxH -o - FILE      -keyframe S FILE      -length FILE
// On standard output each answer is a line "answer N" or "error N", then N bytes: the PNG, or
// what the question prints when asked on its own command line; or the one-line reason that
// there is none. The end of the input ends the run.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "encoder/Expected.h"

namespace asapi {

// The most bytes that a question takes: a picture's arguments with a path of 4096 bytes fit
// many times over.
inline constexpr size_t kMostQuestionBytes = 64 * 1024;

// The next question's arguments; none at the end of the input, between questions. A question
// that the input ends inside, or that is too long, fails.
Expected<std::optional<std::vector<std::string>>> readQuestion(std::FILE *in);

// One answer: its head line and its bytes.
Status writeAnswer(std::FILE *out, bool answered, const std::string &bytes);

// Answers the questions on `in` until it ends: 0, or 1 when the input or the answers fail (the
// reason on `errors`). A question that cannot be answered gets its reason as the answer, and the
// questions go on.
int answerQuestions(std::FILE *in, std::FILE *out, std::FILE *errors);

}  // namespace asapi
