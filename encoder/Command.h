// What the program is asked to do: encode (the MEncoder subset that the joiner writes), or answer
// a question about one clip for the window: the picture shown at a time (-picture), where a
// copy cut there really starts (-keyframe), or how long it plays (-length); or answer such
// questions one after another (-questions).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "encoder/Expected.h"
#include "encoder/Options.h"

namespace asapi {

// -picture SECONDS -size WxH -o OUT FILE
struct PictureRequest {
    std::string input;
    int64_t at = 0;  // microseconds from the clip's start, as -ss counts them
    int boxWidth = 0;
    int boxHeight = 0;
    std::string output;  // "-": standard output

    bool toStandardOutput() const { return output == "-"; }
};

// -keyframe SECONDS FILE
struct KeyFrameRequest {
    std::string input;
    int64_t at = 0;  // microseconds from the clip's start, as -ss counts them
};

// -length FILE
struct LengthRequest {
    std::string input;
};

// -questions: the questions above, one after another on standard input, each answered on
// standard output (encoder/Questions.h)
struct QuestionsRequest {};

using Command = std::variant<EncodeOptions,
                             PictureRequest,
                             KeyFrameRequest,
                             LengthRequest,
                             QuestionsRequest>;

// The largest width and height that -size takes: an 8K screen's.
inline constexpr int kMostPictureSide = 8192;

// A command line with -picture, -keyframe or -length is that question, with no encoding option
// beside it; -questions stands alone; any other is an encoding, as parseCommandLine reads it.
Expected<Command> parseProgramCommand(const std::vector<std::string> &args);

}  // namespace asapi
