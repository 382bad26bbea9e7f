/*
 * Tests that the encoder command builders (conversion, joining, one pass and copy) each return an
 * EncoderCommand whose text form and argument list agree. The text starts with a blank, puts every
 * path in double quotes and joins the pieces with blanks. The argument list keeps each piece as
 * one unquoted element, so a path with blanks or quotes is never split. The cases also cover the
 * optional trailing switches and the trim arguments placed before each clip. Each parameterised
 * suite reads a table of cases whose names gtest prints through operator<<.
 */
#include "engine/CommandLines.h"
#include "profiles/OutputOptions.h"
#include "tasks/Trim.h"

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using engine::ConversionCommand;
using engine::JoiningCommand;

// One row of the conversion table: its name, the builder's three inputs and the exact text
// expected. frameRate comes last with a default, so rows that keep 30 can leave it out.
struct ConversionCase {
    const char *name;
    QString input;
    QString intermediate;
    QString frameSize;
    QString text;
    QString frameRate = "30";  // the classic rate unless a case chooses another
};

// gtest prints a parameter with operator<<, so a failing row shows up under its name instead of as
// raw bytes.
std::ostream &operator<<(std::ostream &os, const ConversionCase &c) {
    return os << c.name;
}

class ConversionLine : public testing::TestWithParam<ConversionCase> {};

// The text must match byte for byte, while the arguments are checked in a fixed order built from
// the same fields, with the paths left whole and unquoted.
TEST_P(ConversionLine, RendersByteForByteAndPassesEachPieceAsOneArgument) {
    const ConversionCase &c = GetParam();
    const engine::EncoderCommand command =
        ConversionCommand(c.input, c.intermediate, c.frameSize, c.frameRate);
    EXPECT_EQ(command.text, c.text);
    // The scale piece is "scale=" plus the frame size as given, so an empty size yields "scale="
    // and "720:" yields "scale=720:".
    const QStringList expected{
        c.input,     "-o",  c.intermediate,        "-oac", "mp3lame", "-ovc", "lavc", "-ofps",
        c.frameRate, "-vf", "scale=" + c.frameSize};
    EXPECT_EQ(command.arguments, expected);
}

// In the second row the path holds blanks, quotes and "-o". The text only wraps it in outer quotes
// without escaping the inner ones, yet it stays a single argument.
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

// In the text, each empty option string becomes nothing between two blanks. Two empties after
// "pcm" therefore give three blanks before "-vf".
TEST(JoiningLine, ThreeInputsThenTheOutputThenTwoBlanksBeforeTheOptions) {
    const QStringList options{"-ovc", "lavc",         "-lavcopts", "vcodec=mpeg4:autoaspect",
                              "-oac", "pcm",          "",          "",
                              "-vf",  "scale=720:480"};
    const engine::EncoderCommand command =
        JoiningCommand({"/t/0.avi", "/t/1.avi", "/t/2.avi"}, "/out/movie 1.avi", options);
    // Traced: the output path, then the one separating blank, then " " plus the options joined by
    // blanks. That puts two blanks before "-ovc" and "pcm   -vf" in the middle.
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
        // mid(3) skips the single input, "-o" and the output, leaving exactly the options.
        EXPECT_EQ(command.arguments.mid(3), options);
    }
}

// Unlike a conversion, a one-pass line puts "-ofps" and its rate after all the options, at the
// very end.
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
    // The frame rate is set to 60, yet the expected line has no "-ofps", so a copy carries no rate
    // of its own.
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
    // Each pair builds the same line twice: once without even loudness and once with the flag
    // passed as true. The flag sits fifth for a conversion and fourth for a joining, and after the
    // rate for a one pass.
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
        // The switch must be appended only, leaving every earlier argument and blank untouched.
        EXPECT_EQ(on.arguments, off.arguments + QStringList{"-evenloudness"});
        EXPECT_EQ(on.text, off.text + " -evenloudness");
        EXPECT_FALSE(off.arguments.contains("-evenloudness"));
    }
}

// Fades at the joints: the joining's and the one pass's lines with the encoder's switch last,
// after even loudness when both are on; a conversion has no joint to fade.
TEST(FadeJointsLines, AreTheJoiningLinesWithTheSwitchLast) {
    const QStringList options{"-ovc", "lavc", "-oac", "pcm", "-vf", "scale=720:480"};
    const QStringList files{"/v/a clip.mp4", "/v/b.mov"};
    // The same cut list goes to both the off and on lines, so the switches are the only difference
    // between them.
    const std::vector<QStringList> cuts{TrimArguments(ClipTrim{10, 2, 10})};
    struct Lines {
        engine::EncoderCommand off, on;
        QStringList added;
    };
    // Fade joints is the last boolean: after even loudness for a joining, and after the cuts for a
    // one pass.
    const Lines lines[] = {
        {JoiningCommand(files, "/out/m.avi", options),
         JoiningCommand(files, "/out/m.avi", options, false, true), {"-fadejoints"}},
        {JoiningCommand(files, "/out/m.avi", options),
         JoiningCommand(files, "/out/m.avi", options, true, true),
         {"-evenloudness", "-fadejoints"}},
        {engine::OnePassCommand(files, "/out/m.avi", options, "30", false, cuts),
         engine::OnePassCommand(files, "/out/m.avi", options, "30", false, cuts, true),
         {"-fadejoints"}},
        {engine::OnePassCommand(files, "/out/m.avi", options, "30", false, cuts),
         engine::OnePassCommand(files, "/out/m.avi", options, "30", true, cuts, true),
         {"-evenloudness", "-fadejoints"}},
    };
    for (const Lines &line : lines) {
        SCOPED_TRACE(line.on.text.toStdString());
        EXPECT_EQ(line.on.arguments, line.off.arguments + line.added);
        // The text gains one blank, then the added switches joined by blanks, e.g. " -evenloudness
        // -fadejoints".
        EXPECT_EQ(line.on.text, line.off.text + ' ' + line.added.join(' '));
    }
}

// The cut of each clip goes right before it, on every line that reads the clips themselves; the
// joining of the intermediates has none, since the conversions cut them already.
struct CutCase {
    // The command is built while the table is initialised, so a builder failure shows up before
    // any test body runs.
    const char *name;
    engine::EncoderCommand command;
    QString text;
};

std::ostream &operator<<(std::ostream &os, const CutCase &c) {
    return os << c.name;
}

class CutLine : public testing::TestWithParam<CutCase> {};

TEST_P(CutLine, EachCutStandsBeforeItsClip) {
    const CutCase &c = GetParam();
    EXPECT_EQ(c.command.text, c.text);
    // Every blank-separated piece of the text is one argument, the paths in quotes.
    QStringList pieces;
    // Quoting only arguments that start with '/' rebuilds the text only because every path in
    // these cases is absolute.
    for (const QString &argument : c.command.arguments)
        pieces << (argument.startsWith('/') ? '"' + argument + '"' : argument);
    // The pieces joined by single blanks must equal the text once double blanks shrink to one and
    // a trailing blank is dropped. An example of the latter is a conversion text ending in
    // "640:480 " before its next part.
    EXPECT_EQ(' ' + pieces.join(' '), QString(c.text).replace("  ", " ").replace(
                                          QRegularExpression(" $"), ""));
}

// Takes the clip's length, then the start and end of the kept part, in seconds.
ClipTrim Trimmed(double length, double start, double end) {
    return ClipTrim{length, start, end};
}

// These options carry no "-oac", so the cut lines here differ only in their trims.
const QStringList kMp4{"-ovc", "lavc", "-vf", "scale=640:480"};

// Traced: Trimmed(60, 1.5, 9) gives "-ss 1.500 -endpos 7.500", the end position being end minus
// start, with three decimals. An end equal to the length (12.25 to 60) drops "-endpos", and a
// start of 0 drops "-ss".
const CutCase kCutCases[] = {
    {"conversion of a clip cut at both ends",
     ConversionCommand("/v/a.mp4", "/t/0.avi", "640:480", "30", false,
                       TrimArguments(Trimmed(60, 1.5, 9))),
     R"( -ss 1.500 -endpos 7.500 "/v/a.mp4" -o "/t/0.avi" -oac mp3lame -ovc lavc -ofps 30 )"
     R"(-vf scale=640:480)"},
    {"conversion of a clip cut at its start only",
     ConversionCommand("/v/a.mp4", "/t/0.avi", "640:480", "30", true,
                       TrimArguments(Trimmed(60, 12.25, 60))),
     R"( -ss 12.250 "/v/a.mp4" -o "/t/0.avi" -oac mp3lame -ovc lavc -ofps 30 -vf scale=640:480 )"
     R"(-evenloudness)"},
    {"conversion of a clip cut at its end only",
     ConversionCommand("/v/a.mp4", "/t/0.avi", "640:480", "30", false,
                       TrimArguments(Trimmed(60, 0, 59.9))),
     R"( -endpos 59.900 "/v/a.mp4" -o "/t/0.avi" -oac mp3lame -ovc lavc -ofps 30 )"
     R"(-vf scale=640:480)"},
    {"one pass: only the cut clips have cuts, each before its own",
     engine::OnePassCommand({"/v/a.mp4", "/v/b.mp4", "/v/c.mp4"}, "/o.mp4", kMp4, "30", false,
                            {TrimArguments(Trimmed(10, 2, 10)), {},
                             TrimArguments(Trimmed(10, 0, 4))}),
     R"( -ss 2.000 "/v/a.mp4" "/v/b.mp4" -endpos 4.000 "/v/c.mp4" -o "/o.mp4"  -ovc lavc )"
     R"(-vf scale=640:480 -ofps 30)"},
    {"a copy cuts its clips the same way",
     engine::CopyCommand({"/v/a.mp4", "/v/b.mp4"}, "/o.mp4", {"-ovc", "copy", "-oac", "copy"},
                         {{}, TrimArguments(Trimmed(30, 3, 20))}),
     R"( "/v/a.mp4" -ss 3.000 -endpos 17.000 "/v/b.mp4" -o "/o.mp4"  -ovc copy -oac copy)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CutLine, testing::ValuesIn(kCutCases));

}  // namespace
