// Even loudness, from outside: clips recorded at different loudness, joined with and without
// -evenloudness in two phases and in one pass, each clip's stretch of the output measured with
// ffmpeg's EBU R128 meter.
#include "../common/SoundAndPicture.h"
#include "CommandLines.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>
#include <string>
#include <vector>

namespace asapi::test {
namespace {

// The output options as the option builder writes them, at the clips' own small size.
const char kMp4Aac[] =
    " -ovc lavc -lavcopts vcodec=h264:vbitrate=:mbd=2:autoaspect -oac lavc -lavcopts "
    "acodec=aac:abitrate=128 -channels 2 -vf scale=160:120 -srate 48000";
const char kAviMp3[] =
    " -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800:mbd=2:autoaspect -oac mp3lame -lameopts "
    "vbr=2:q=6 -channels 2 -vf scale=160:120 -srate 44100";
// MP2 takes whole-number samples, which a gain must keep within their range.
const char kMpgMp2[] =
    " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1200:mbd=2:autoaspect -oac lavc -lavcopts "
    "acodec=mp2:abitrate=192 -channels 2 -vf scale=160:120 -srate 44100";

enum class Mode {
    TwoPhases,   // conversions and the join all with the switch
    Unrecorded,  // conversions without it (no loudness kept), the join with it
    OnePass,
};

struct EvenCase {
    const char *name;
    Mode mode;
    bool even;  // -evenloudness given
    const char *first;
    const char *second;
    const char *extension;
    const char *options;
};

std::ostream &operator<<(std::ostream &os, const EvenCase &c) {
    return os << c.name;
}

const EvenCase kCases[] = {
    {"two_phases_mp4_aac", Mode::TwoPhases, true, "loud_tone.mov", "quiet_tone.mov", ".mp4",
     kMp4Aac},
    {"one_pass_avi_mp3", Mode::OnePass, true, "quiet_tone.mov", "loud_tone.mov", ".avi", kAviMp3},
    {"one_pass_mpg_mp2", Mode::OnePass, true, "loud_tone.mov", "quiet_tone.mov", ".mpg", kMpgMp2},
    // The clicks peak near full scale: the clips meet where the clicks still keep below -1 dBTP.
    {"two_phases_quiet_clip_with_loud_clicks", Mode::TwoPhases, true, "loud_tone.mov", "clicks.mov",
     ".mp4", kMp4Aac},
    {"one_pass_quiet_clip_with_loud_clicks", Mode::OnePass, true, "clicks.mov", "loud_tone.mov",
     ".avi", kAviMp3},
    {"intermediates_without_a_record_are_measured_first", Mode::Unrecorded, true, "quiet_tone.mov",
     "loud_tone.mov", ".avi", kAviMp3},
    {"two_phases_off", Mode::TwoPhases, false, "loud_tone.mov", "quiet_tone.mov", ".mp4", kMp4Aac},
    {"one_pass_off", Mode::OnePass, false, "quiet_tone.mov", "loud_tone.mov", ".avi", kAviMp3},
};

// Each clip lasts 2 s; its stretch of the output is measured a little inside the joints.
const double kSpans[2][2] = {{0.1, 1.9}, {2.1, 3.9}};

class EvenLoudness : public ::testing::TestWithParam<EvenCase> {
protected:
    // Joins the case's two clips as the program would, into dir; the output's path.
    std::filesystem::path join(const TempDir &dir) {
        const EvenCase &c = GetParam();
        const std::vector<std::string> sources = {media(c.first).string(),
                                                  media(c.second).string()};
        const std::string output = (dir / (std::string("joined") + c.extension)).string();
        std::vector<std::string> args;
        if (c.mode == Mode::OnePass) {
            args = joinArgs(sources, output, std::string(c.options) + " -ofps 30");
        } else {
            std::vector<std::string> intermediates;
            for (size_t i = 0; i < sources.size(); ++i) {
                const std::string intermediate = (dir / (std::to_string(i) + ".avi")).string();
                std::vector<std::string> conversion =
                    conversionArgs(sources[i], intermediate, "160:120");
                if (c.even && c.mode == Mode::TwoPhases)
                    conversion.push_back("-evenloudness");
                const RunResult run = runEncoder(conversion);
                EXPECT_EQ(run.exitCode, 0) << run.err;
                intermediates.push_back(intermediate);
            }
            args = joinArgs(intermediates, output, c.options);
        }
        if (c.even)
            args.push_back("-evenloudness");
        const RunResult run = runEncoder(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return output;
    }
};

ffmpeg::Loudness measured(const std::filesystem::path &file, const double span[2]) {
    QString error;
    const std::optional<ffmpeg::Loudness> l =
        ffmpeg::loudness(QString::fromStdString(file.string()), span[0], span[1], &error);
    EXPECT_TRUE(l) << file << ":\n" << error.toStdString();
    return l.value_or(ffmpeg::Loudness{});
}

TEST_P(EvenLoudness, ClipsMeetWithinOneLuWithTheirPeaksBelowMinusOneOrStayAsRecorded) {
    const EvenCase &c = GetParam();
    TempDir dir;
    const std::filesystem::path output = join(dir);
    if (HasFailure())
        return;
    EXPECT_EQ(decodeErrors(output), "");
    const ffmpeg::Loudness first = measured(output, kSpans[0]);
    const ffmpeg::Loudness second = measured(output, kSpans[1]);
    SCOPED_TRACE(::testing::Message() << "first clip " << first << "; second clip " << second);
    // Whatever the gain, no clip may vanish.
    EXPECT_GT(first.integrated, -40);
    EXPECT_GT(second.integrated, -40);
    if (c.even) {
        EXPECT_NEAR(first.integrated, second.integrated, 1.0);
        EXPECT_LE(first.truePeak, -1.0);
        EXPECT_LE(second.truePeak, -1.0);
    } else {
        // As recorded: the clips stay as far apart as their sources are.
        const double sourceSpan[2] = {0.1, 1.9};
        const double apart = measured(media(c.first), sourceSpan).integrated -
                             measured(media(c.second), sourceSpan).integrated;
        EXPECT_NEAR(std::abs(apart), 12.0, 1.0);
        EXPECT_NEAR(first.integrated - second.integrated, apart, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Encoder, EvenLoudness, ::testing::ValuesIn(kCases), [](const auto &info) {
    return std::string(info.param.name);
});

// The title ffprobe reads for a file's first sound.
std::string soundTitle(const std::filesystem::path &file) {
    const RunResult run =
        runProgram("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                               "stream_tags=title", "-of", "default=nw=1:nk=1", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string title = run.out;
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r'))
        title.pop_back();
    return title;
}

struct RecordCase {
    const char *name;
    const char *source;
    bool silent;  // no sound of its own: the intermediate's silence measures nothing
};

std::ostream &operator<<(std::ostream &os, const RecordCase &c) {
    return os << c.name;
}

const RecordCase kRecords[] = {
    {"a_tone", "loud_tone.mov", false},
    {"sound_resampled_from_another_rate", "h264_aac.mp4", false},
    {"no_sound_of_its_own", "video_only.avi", true},
};

class LoudnessRecord : public ::testing::TestWithParam<RecordCase> {};

// The conversion keeps what it measured in the intermediate's sound title after the priming, in
// a file that still plays; without the switch the title is the priming alone.
TEST_P(LoudnessRecord, TheIntermediateKeepsItsLoudnessInItsSoundTitle) {
    const RecordCase &c = GetParam();
    TempDir dir;
    const auto plain = dir / "plain.avi";
    const auto recorded = dir / "recorded.avi";
    RunResult run = runEncoder(conversionArgs(media(c.source).string(), plain.string(), "160:120"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> args =
        conversionArgs(media(c.source).string(), recorded.string(), "160:120");
    args.push_back("-evenloudness");
    run = runEncoder(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(decodeErrors(recorded), "");

    const std::string priming = soundTitle(plain);
    ASSERT_TRUE(
        QString::fromStdString(priming).contains(QRegularExpression("^asapi priming \\d+$")))
        << priming;
    const QString title = QString::fromStdString(soundTitle(recorded));
    const QRegularExpression pattern(
        "^" + QRegularExpression::escape(QString::fromStdString(priming)) +
        " loudness (silent|-?\\d+\\.\\d\\d LUFS), true peak (-inf|-?\\d+\\.\\d\\d) dBTP$");
    const QRegularExpressionMatch match = pattern.match(title);
    ASSERT_TRUE(match.hasMatch()) << title.toStdString();
    if (c.silent) {
        EXPECT_EQ(match.captured(1), "silent");
        EXPECT_EQ(match.captured(2), "-inf");
        return;
    }
    // What ffmpeg measures of the intermediate's sound, behind its priming.
    const ffprobe::Facts facts = ffprobe::read(QString::fromStdString(recorded.string()));
    ASSERT_TRUE(facts.audio);
    const double span[2] = {facts.audio->primingSeconds, facts.duration};
    const ffmpeg::Loudness l = measured(recorded, span);
    EXPECT_NEAR(match.captured(1).split(' ').first().toDouble(), l.integrated, 0.5);
    EXPECT_NEAR(match.captured(2).toDouble(), l.truePeak, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Encoder,
                         LoudnessRecord,
                         ::testing::ValuesIn(kRecords),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Encoder, LoudnessIsRecordedOnlyInAnAviIntermediate) {
    TempDir dir;
    const auto output = dir / "0.mp4";
    std::vector<std::string> args =
        conversionArgs(media("loud_tone.mov").string(), output.string(), "160:120");
    args.push_back("-evenloudness");
    const RunResult run = runEncoder(args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("the loudness is recorded only in an AVI intermediate"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("cannot record the loudness in '" + output.string() + "'"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace asapi::test
