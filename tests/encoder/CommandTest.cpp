// -picture, -keyframe and -length: what they read, and the one-line refusals of what cannot go with them.
#include "encoder/Command.h"

#include "CommandLines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

namespace asapi {
namespace {

// Kind names which alternative of the parsed Command a row expects; the switch in ReadsWhatIsAsked
// maps each kind to one variant type: EncodeOptions, PictureRequest, KeyFrameRequest or
// LengthRequest.
enum class Kind { Encode, Picture, KeyFrame, Length };

// One accepted command line and what it must parse into. Fields that the row's kind does not use
// stay 0 or empty and are never compared: a Length row checks only input, and a KeyFrame row
// checks input and at.
struct QuestionLine {
    const char *name;
    const char *line;
    Kind kind;
    const char *input;
    // The rows show at in microseconds: "12.345" expects 12345000, and "0:01:02.5" expects 62 s
    // plus 0.5 s, which is 62500000.
    int64_t at;
    int boxWidth;
    int boxHeight;
    // "-" means standard output; the Picture case checks that toStandardOutput() agrees with
    // exactly that comparison.
    const char *output;
};

// Gives gtest the row's name, so a failing row names itself in the output.
std::ostream &operator<<(std::ostream &os, const QuestionLine &p) {
    return os << p.name;
}

// The key frame row has two blanks in a row, so splitOnBlanks makes an empty argument that the
// parser must skip. The "/in/-clip.mpg" row expects an argument with a dash inside it, but not at
// its start, to be read as the input file.
const QuestionLine kQuestionLines[] = {
    {"a picture on standard output, the time with a fraction",
     "-picture 12.345 -size 320x180 -o - /in/clip.mp4", Kind::Picture, "/in/clip.mp4", 12345000,
     320, 180, "-"},
    {"a picture into a file, in any order, the time as hh:mm:ss",
     "/in/clip.mp4 -o /tmp/p.png -size 1x8192 -picture 0:01:02.5", Kind::Picture, "/in/clip.mp4",
     62500000, 1, 8192, "/tmp/p.png"},
    {"the key frame, empty arguments left out as elsewhere", "-keyframe 3.7  /in/clip.mp4",
     Kind::KeyFrame, "/in/clip.mp4", 3700000, 0, 0, ""},
    {"the key frame at the start", "-keyframe 0 /in/clip.mp4", Kind::KeyFrame, "/in/clip.mp4", 0, 0,
     0, ""},
    {"the length", "-length /in/clip.mpg", Kind::Length, "/in/clip.mpg", 0, 0, 0, ""},
    {"the length, the file first", "/in/-clip.mpg -length", Kind::Length, "/in/-clip.mpg", 0, 0,
     0, ""},
    {"no question: an encoding", "/in/a.mp4 -o /out/x.avi", Kind::Encode, "/in/a.mp4", 0, 0, 0,
     "/out/x.avi"},
};

class QuestionCommandLine : public ::testing::TestWithParam<QuestionLine> {};

TEST_P(QuestionCommandLine, ReadsWhatIsAsked) {
    const QuestionLine &p = GetParam();
    // The line is split the way the joiner's option text is split, so empty arguments reach the
    // parser just as the program would pass them.
    auto parsed = parseProgramCommand(test::splitOnBlanks(p.line));
    // ASSERT ends the row on a refusal and prints the parser's reason; value() is read only after
    // this check.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const Command &command = parsed.value();
    switch (p.kind) {
        case Kind::Encode: {
            // get_if gives null when the command holds another alternative, so ASSERT_NE checks
            // the kind and also guards the dereferences below.
            const auto *options = std::get_if<EncodeOptions>(&command);
            ASSERT_NE(options, nullptr);
            // An encoding row has one input, compared as a vector of one element.
            EXPECT_EQ(options->inputs, std::vector<std::string>{p.input});
            EXPECT_EQ(options->output, p.output);
            break;
        }
        case Kind::Picture: {
            const auto *picture = std::get_if<PictureRequest>(&command);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->input, p.input);
            EXPECT_EQ(picture->at, p.at);
            EXPECT_EQ(picture->boxWidth, p.boxWidth);
            EXPECT_EQ(picture->boxHeight, p.boxHeight);
            EXPECT_EQ(picture->output, p.output);
            // std::string(p.output) is needed because == between two const char* pointers would
            // compare addresses, not text.
            EXPECT_EQ(picture->toStandardOutput(), std::string(p.output) == "-");
            break;
        }
        case Kind::KeyFrame: {
            const auto *keyFrame = std::get_if<KeyFrameRequest>(&command);
            ASSERT_NE(keyFrame, nullptr);
            EXPECT_EQ(keyFrame->input, p.input);
            EXPECT_EQ(keyFrame->at, p.at);
            break;
        }
        case Kind::Length: {
            const auto *length = std::get_if<LengthRequest>(&command);
            ASSERT_NE(length, nullptr);
            EXPECT_EQ(length->input, p.input);
            break;
        }
    }
}

// ValuesIn runs ReadsWhatIsAsked once for each row of kQuestionLines.
INSTANTIATE_TEST_SUITE_P(Encoder, QuestionCommandLine, ::testing::ValuesIn(kQuestionLines));

// One line the parser must refuse, with the exact text of its error.
struct RefusedQuestion {
    const char *name;
    const char *line;
    const char *message;  // the whole reason
};

std::ostream &operator<<(std::ostream &os, const RefusedQuestion &p) {
    return os << p.name;
}

// The order of options shows in the message: "-picture 1 -keyframe 1" names -picture first, and
// the reverse names -keyframe first. "-length 3 a.mp4" counts "3" as a second file, since -length
// takes no value. Every size refusal quotes the text as given, including "-5x5".
const RefusedQuestion kRefused[] = {
    {"no box", "-picture 1 -o - a.mp4",
     "-picture needs the box that the picture fits into: -size WIDTHxHEIGHT"},
    {"no output", "-picture 1 -size 320x180 a.mp4",
     "-picture needs an output: -o FILE, or -o - for standard output"},
    {"a box of no width", "-picture 1 -size 0x180 -o - a.mp4",
     "invalid -size '0x180': give WIDTHxHEIGHT, each 1 to 8192"},
    {"a box of no height", "-picture 1 -size 320x0 -o - a.mp4",
     "invalid -size '320x0': give WIDTHxHEIGHT, each 1 to 8192"},
    {"a box of one number", "-picture 1 -size 320 -o - a.mp4",
     "invalid -size '320': give WIDTHxHEIGHT, each 1 to 8192"},
    {"a box without its height", "-picture 1 -size 320x -o - a.mp4",
     "invalid -size '320x': give WIDTHxHEIGHT, each 1 to 8192"},
    {"a box too wide", "-picture 1 -size 8193x100 -o - a.mp4",
     "invalid -size '8193x100': give WIDTHxHEIGHT, each 1 to 8192"},
    {"a box below 0", "-picture 1 -size -5x5 -o - a.mp4",
     "invalid -size '-5x5': give WIDTHxHEIGHT, each 1 to 8192"},
    {"a time below 0", "-picture -1 -size 2x2 -o - a.mp4",
     "invalid -picture '-1': a time cannot be below 0"},
    {"no time", "-keyframe later a.mp4",
     "invalid -keyframe 'later': not a time (seconds, or hh:mm:ss.mmm)"},
    {"the time missing", "a.mp4 -keyframe", "option '-keyframe' needs a value"},
    {"two files", "-picture 1 -size 2x2 -o - a.mp4 b.mp4",
     "-picture looks at one file; 2 are given"},
    {"no file", "-keyframe 1", "no input file given"},
    {"an encoder's option", "-picture 1 -size 2x2 -o - a.mp4 -ovc lavc",
     "'-ovc' cannot go with -picture: it takes -size, -o and one file"},
    {"a cut", "-ss 3 -picture 1 -size 2x2 -o - a.mp4",
     "'-ss' cannot go with -picture: it takes -size, -o and one file"},
    {"even loudness", "-evenloudness -keyframe 1 a.mp4",
     "'-evenloudness' cannot go with -keyframe: it takes one file"},
    {"an output for the key frame", "-keyframe 1 -o k.txt a.mp4",
     "'-o' cannot go with -keyframe: it prints on standard output and takes one file"},
    {"a box for the key frame", "-keyframe 1 -size 2x2 a.mp4",
     "'-size' cannot go with -keyframe: it prints on standard output and takes one file"},
    {"both questions", "-picture 1 -keyframe 1 -size 2x2 -o - a.mp4",
     "-picture and -keyframe cannot go together: give one of them"},
    {"the other way round", "-keyframe 1 -picture 1 a.mp4",
     "-keyframe and -picture cannot go together: give one of them"},
    {"the length with a picture", "-length -picture 1 -size 2x2 -o - a.mp4",
     "-length and -picture cannot go together: give one of them"},
    {"the length with a time", "-length 3 a.mp4", "-length looks at one file; 2 are given"},
    {"an output for the length", "-length -o l.txt a.mp4",
     "'-o' cannot go with -length: it prints on standard output and takes one file"},
    {"the length twice", "-length a.mp4 -length", "'-length' is given twice"},
    {"the length of nothing", "-length", "no input file given"},
    {"the time twice", "-picture 1 -picture 2 -size 2x2 -o - a.mp4", "'-picture' is given twice"},
    {"the box twice", "-picture 1 -size 2x2 -size 4x4 -o - a.mp4", "'-size' is given twice"},
    {"the output twice", "-picture 1 -size 2x2 -o - -o p.png a.mp4", "'-o' is given twice"},
    {"an unknown option", "-keyframe 1 -fast a.mp4", "unknown option '-fast'"},
};

class RefusedQuestionLine : public ::testing::TestWithParam<RefusedQuestion> {};

TEST_P(RefusedQuestionLine, FailsWithItsReason) {
    const RefusedQuestion &p = GetParam();
    // The same blank splitting as for the accepted lines, so each refusal is judged on the
    // argument list the program would see.
    auto parsed = parseProgramCommand(test::splitOnBlanks(p.line));
    ASSERT_FALSE(parsed.ok());
    // The message is compared whole, so any change in wording fails the row.
    EXPECT_EQ(parsed.error(), p.message);
}

INSTANTIATE_TEST_SUITE_P(Encoder, RefusedQuestionLine, ::testing::ValuesIn(kRefused));

}  // namespace
}  // namespace asapi
