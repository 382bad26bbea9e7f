#include "engine/CommandLines.h"
#include "profiles/OutputOptions.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using engine::ConversionCommand;
using engine::JoiningCommand;

struct ConversionCase {
    const char *name;
    QString input;
    QString intermediate;
    QString frameSize;
    QString text;
    QString frameRate = "30";  // the classic rate unless a case chooses another
};

std::ostream &operator<<(std::ostream &os, const ConversionCase &c) {
    return os << c.name;
}

class ConversionLine : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionLine, RendersByteForByteAndPassesEachPieceAsOneArgument) {
    const ConversionCase &c = GetParam();
    const engine::EncoderCommand command =
        ConversionCommand(c.input, c.intermediate, c.frameSize, c.frameRate);
    EXPECT_EQ(command.text, c.text);
    const QStringList expected{
        c.input,     "-o",  c.intermediate,        "-oac", "mp3lame", "-ovc", "lavc", "-ofps",
        c.frameRate, "-vf", "scale=" + c.frameSize};
    EXPECT_EQ(command.arguments, expected);
}

const ConversionCase kConversionCases[] = {
    {"usual", "/v/in.mp4", "/t/0.avi", "640:480",
     R"( "/v/in.mp4" -o "/t/0.avi" -oac mp3lame -ovc lavc -ofps 30 -vf scale=640:480)"},
    {"blanks and quotes stay inside the path", "/my videos/a \"b\" -o x.avi", "/t/1.avi", "224",
     R"( "/my videos/a "b" -o x.avi" -o "/t/1.avi" -oac mp3lame -ovc lavc -ofps 30 -vf scale=224)"},
    {"empty height", "/v/in.avi", "/t/12.avi",
     "720:", R"( "/v/in.avi" -o "/t/12.avi" -oac mp3lame -ovc lavc -ofps 30 -vf scale=720:)"},
    {"empty frame size", "/v/in.avi", "/t/0.avi", "",
     R"( "/v/in.avi" -o "/t/0.avi" -oac mp3lame -ovc lavc -ofps 30 -vf scale=)"},
    {"the first video's rate and size", "/v/phone.mp4", "/t/0.avi", "1080:1920",
     R"( "/v/phone.mp4" -o "/t/0.avi" -oac mp3lame -ovc lavc -ofps 30000/1001 -vf scale=1080:1920)",
     "30000/1001"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConversionLine, testing::ValuesIn(kConversionCases));

TEST(JoiningLine, ThreeInputsThenTheOutputThenTwoBlanksBeforeTheOptions) {
    const QStringList options{"-ovc", "lavc",         "-lavcopts", "vcodec=mpeg4:autoaspect",
                              "-oac", "pcm",          "",          "",
                              "-vf",  "scale=720:480"};
    const engine::EncoderCommand command =
        JoiningCommand({"/t/0.avi", "/t/1.avi", "/t/2.avi"}, "/out/movie 1.avi", options);
    EXPECT_EQ(command.text,
              R"( "/t/0.avi" "/t/1.avi" "/t/2.avi" -o "/out/movie 1.avi"  -ovc lavc -lavcopts )"
              R"(vcodec=mpeg4:autoaspect -oac pcm   -vf scale=720:480)");
    EXPECT_EQ(
        command.arguments,
        QStringList({"/t/0.avi", "/t/1.avi", "/t/2.avi", "-o", "/out/movie 1.avi"}) + options);
}

TEST(JoiningLine, TheOptionsAreAppendedUnchanged) {
    // Whatever the option builder returns, its text form " " + pieces joined by blanks follows
    // the output target and one separating blank.
    const QStringList cases[] = {{}, {""}, {"-ovc", "lavc"}, {"", "-x", ""}};
    for (const QStringList &options : cases) {
        SCOPED_TRACE(options.join('|').toStdString());
        const engine::EncoderCommand command = JoiningCommand({"/t/0.avi"}, "/o.avi", options);
        EXPECT_EQ(command.text, R"( "/t/0.avi" -o "/o.avi" )" + (" " + options.join(' ')));
        EXPECT_EQ(command.arguments.mid(3), options);
    }
}

TEST(OnePassLine, TheSourcesThenTheOutputThenTheOptionsAndThirtyFramesASecond) {
    const QStringList options{"-ovc", "lavc", "-oac", "pcm", "", "", "-vf", "scale=720:480"};
    const engine::EncoderCommand command = engine::OnePassCommand(
        {"/v/a clip.mp4", "/v/b.mov", "/v/c.avi"}, "/out/.movie.partial.avi", options, "30");
    EXPECT_EQ(command.text,
              R"( "/v/a clip.mp4" "/v/b.mov" "/v/c.avi" -o "/out/.movie.partial.avi"  -ovc lavc )"
              R"(-oac pcm   -vf scale=720:480 -ofps 30)");
    EXPECT_EQ(command.arguments,
              QStringList({"/v/a clip.mp4", "/v/b.mov", "/v/c.avi", "-o", "/out/.movie.partial.avi",
                           "-ovc", "lavc", "-oac", "pcm", "", "", "-vf", "scale=720:480", "-ofps",
                           "30"}));
    // Another rate where one is chosen.
    EXPECT_TRUE(
        engine::OnePassCommand({"/v/a.mp4"}, "/o.mp4", options, "60").text.endsWith(" -ofps 60"));
}

// A copy: the sources, the output, and the copy's options and nothing else.
TEST(CopyLine, TheSourcesThenTheOutputThenCopyForPicturesAndSound) {
    profiles::OutputOptions copy;
    copy.copy = true;
    copy.frameRate = "60";
    const engine::EncoderCommand command =
        engine::CopyCommand({"/v/a clip.mp4", "/v/b.mp4"}, "/out/.movie.partial.mp4",
                            profiles::RenderOutputOptions(copy));
    EXPECT_EQ(command.text,
              R"( "/v/a clip.mp4" "/v/b.mp4" -o "/out/.movie.partial.mp4"  -ovc copy -oac copy)");
    EXPECT_EQ(command.arguments,
              QStringList({"/v/a clip.mp4", "/v/b.mp4", "-o", "/out/.movie.partial.mp4", "-ovc",
                           "copy", "-oac", "copy"}));
}

// With even loudness each command line is the one without it and the encoder's switch after
// everything else, in the arguments and in the text alike.
TEST(EvenLoudnessLines, AreTheLinesWithoutItAndTheSwitchLast) {
    const QStringList options{"-ovc", "lavc", "-oac", "pcm", "", "", "-vf", "scale=720:480"};
    const QStringList files{"/v/a clip.mp4", "/v/b.mov"};
    const std::pair<engine::EncoderCommand, engine::EncoderCommand> lines[] = {
        {ConversionCommand(files[0], "/t/0.avi", "640:480", "30"),
         ConversionCommand(files[0], "/t/0.avi", "640:480", "30", true)},
        {JoiningCommand(files, "/out/m.avi", options),
         JoiningCommand(files, "/out/m.avi", options, true)},
        {engine::OnePassCommand(files, "/out/m.avi", options, "30"),
         engine::OnePassCommand(files, "/out/m.avi", options, "30", true)},
    };
    for (const auto &[off, on] : lines) {
        SCOPED_TRACE(off.text.toStdString());
        EXPECT_EQ(on.arguments, off.arguments + QStringList{"-evenloudness"});
        EXPECT_EQ(on.text, off.text + " -evenloudness");
        EXPECT_FALSE(off.arguments.contains("-evenloudness"));
    }
}

}  // namespace
