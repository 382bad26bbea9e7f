/*
 * Tests the profiles installed in the application folder against the readers, the settings dialog,
 * asapi's option parser and the real encoder. kShipped pairs each encoding profile with its output
 * type and with the names ffprobe reports for its container and streams. The parameterized fixture
 * loads each profile into a TopSettingForm in SetUp, and the tests also read the file directly
 * through the profile readers. Options go from the form's fields through BuildOutputOptions, then
 * ResolveChoices against a 160x120, 25 fps first clip, then RenderOutputOptions. The last two
 * tests run asapi.dll and ffmpeg as processes and check the results with ffprobe and a full
 * decode.
 */
#include "encoder/Formats.h"
#include "encoder/Options.h"
#include "engine/CommandLines.h"
#include "profiles/OutputOptions.h"
#include "profiles/OutputSettings.h"
#include "profiles/Profile.h"

#include "../common/DecodeCheck.h"
#include "../common/FakePlatform.h"
#include "../common/ProbeOutput.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "platform/Ini.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// The profiles installed in the application folder: each one loads, passes OK as it comes, keeps
// the rules the readers rely on, offers only what its container carries, and makes a playable
// file of its type with the real encoder.
namespace {

using profiles::Section;

// name is also the file's base name under Profiles. type is the expected extension without its
// dot. format, video and audio are compared with what ffprobe reports for a joined file.
struct Shipped {
    const char *name;
    const char *type;
    const char *format;  // as ffprobe names the container
    const char *video;
    const char *audio;
};

std::ostream &operator<<(std::ostream &os, const Shipped &s) {
    return os << s.name;
}

// MP4 and MOV share ffprobe's combined format name, as do MKV and WebM, so the format alone cannot
// tell them apart.
const Shipped kShipped[] = {
    {"AVI (MPEG-4 and AC-3)", "avi", "avi", "mpeg4", "ac3"},
    {"AVI (MPEG-4 and MP3)", "avi", "avi", "mpeg4", "mp3"},
    {"MPG (MPEG-1)", "mpg", "mpeg", "mpeg1video", "mp2"},
    {"MP4 (H.264 and AAC)", "mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac"},
    {"MOV (QuickTime)", "mov", "mov,mp4,m4a,3gp,3g2,mj2", "mpeg4", "aac"},
    {"WMV (Windows Media)", "wmv", "asf", "wmv2", "wmav2"},
    {"ASF (Advanced Systems Format)", "asf", "asf", "wmv2", "wmav2"},
    {"VOB (DVD MPEG-2)", "vob", "mpeg", "mpeg2video", "ac3"},
    {"FLV (Flash Video)", "flv", "flv", "flv1", "mp3"},
    {"MKV (H.264 and AAC)", "mkv", "matroska,webm", "h264", "aac"},
    {"WebM (VP9 and Opus)", "webm", "matroska,webm", "vp9", "opus"},
};

QString appFolder() {
    // The macro is a string literal joined at compile time with the slash, so ProfileFile and the
    // program paths can append names directly.
    return QStringLiteral(SPLICORA_APP_DIR "/");
}

QString profilePath(const Shipped &s) {
    return profiles::ProfileFile(appFolder(), QString::fromUtf8(s.name));
}

// asapi::parseCommandLine takes std::string arguments, so the rendered Qt options are converted
// one by one.
std::vector<std::string> toStd(const QStringList &list) {
    std::vector<std::string> result;
    for (const QString &s : list)
        result.push_back(s.toStdString());
    return result;
}

// The profile that copies: it encodes nothing, so none of the table's checks apply to it.
const char kCopyProfile[] = "Keep as they are (no re-encoding)";

TEST(ShippedProfiles, EveryInstalledProfileIsKnownHere) {
    // The sorted folder listing must equal the table plus the copy profile, so a .bpf added or
    // removed without updating kShipped fails here.
    const QStringList installed =
        QDir(appFolder() + "Profiles").entryList({"*.bpf"}, QDir::Files, QDir::Name);
    QStringList expected;
    for (const Shipped &s : kShipped)
        expected.append(QString::fromUtf8(s.name) + ".bpf");
    expected.append(QString::fromUtf8(kCopyProfile) + ".bpf");
    expected.sort();
    EXPECT_EQ(installed, expected);
}

// As it ships, the copy loads with nothing to choose, passes OK, and copies.
TEST(ShippedProfiles, TheCopyProfileCopies) {
    const QString path = profiles::ProfileFile(appFolder(), QString::fromUtf8(kCopyProfile));
    fake::Dialogs dialogs;
    TopSettingForm form(nullptr, dialogs);
    form.LoadProfile(path);
    ASSERT_EQ(form.profileFile(), path);
    EXPECT_TRUE(form.copying());
    EXPECT_EQ(form.outputExt(), ".mkv");
    // With nothing encoded, the rendered options are only the two copy switches, with no codec,
    // size or rate.
    EXPECT_EQ(profiles::RenderOutputOptions(profiles::BuildOutputOptions(form.fields(), path)),
              QStringList({"-ovc", "copy", "-oac", "copy"}));
    form.show();
    // OK is clicked on a shown dialog, so it must pass validation: no message is raised and the
    // form hides.
    form.btnOK->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(form.isVisible());
}

class ShippedProfileTest : public ::testing::TestWithParam<Shipped> {
protected:
    // The ASSERTs stop the test when the profile file is missing or when the form did not keep the
    // path it was given.
    void SetUp() override {
        m_path = profilePath(GetParam());
        ASSERT_TRUE(QFileInfo(m_path).isFile()) << m_path.toStdString();
        m_form.LoadProfile(m_path);
        ASSERT_EQ(m_form.profileFile(), m_path);
    }

    // An empty default makes a missing key and an empty value look alike here; hasValue tells them
    // apart.
    QString value(Section section, int entry) const {
        return profiles::ReadProfileValue(m_path, section, entry, QString());
    }
    // The profile's options as it comes, with the small test clips first: 160x120 at 25.
    profiles::OutputOptions firstClipsOptions() const {
        return profiles::ResolveChoices(profiles::BuildOutputOptions(m_form.fields(), m_path),
                                        profiles::FirstVideo{160, 120, "25"});
    }
    bool hasValue(Section section, int entry) const {
        // A newline cannot be part of a value read from a single ini line, so getting it back
        // means the key is absent.
        return !profiles::ReadProfileValue(m_path, section, entry, QStringLiteral("\n"))
                    .contains(u'\n');
    }

    QString m_path;
    // Declared before m_form because members are built in declaration order and m_form's
    // initializer uses it.
    fake::Dialogs m_dialogs;
    TopSettingForm m_form{nullptr, m_dialogs};
};

TEST_P(ShippedProfileTest, LoadsAndPassesOkAsItComes) {
    // The extension is the profile's Type with a dot in front, e.g. .mp4 for type mp4.
    EXPECT_EQ(m_form.outputExt(), u'.' + QString::fromUtf8(GetParam().type));
    const auto contents = profiles::ReadProfile(m_path);
    ASSERT_TRUE(contents);
    // Each section in kLoadOrder needs at least one caption, no empty caption, a selected index of
    // zero or more, and a non-empty one-line description.
    for (Section section : profiles::kLoadOrder) {
        const QString name = profiles::sectionName(section);
        SCOPED_TRACE(name.toStdString());
        const profiles::OptionList &list = (*contents)[section];
        EXPECT_FALSE(list.captions.isEmpty());
        EXPECT_GE(list.index, 0);
        for (const QString &caption : list.captions)
            EXPECT_FALSE(caption.isEmpty());
        const QString description = profiles::ReadDescription(m_path, name);
        EXPECT_FALSE(description.isEmpty());
        EXPECT_FALSE(description.contains(u'\n'));
    }
    m_form.show();
    // OK on the untouched dialog must produce no message and hide the form.
    m_form.btnOK->click();
    EXPECT_TRUE(m_dialogs.messages.empty()) << m_dialogs.messages.front().text.toStdString();
    EXPECT_FALSE(m_form.isVisible());
}

TEST_P(ShippedProfileTest, KeepsTheRulesOfTheReaders) {
    const auto contents = profiles::ReadProfile(m_path);
    ASSERT_TRUE(contents);
    // Digits only: no sign, spaces or decimal point.
    const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    // Width:height with both sides positive and no leading zero, e.g. 640:480.
    const QRegularExpression size(QStringLiteral("^[1-9][0-9]*:[1-9][0-9]*$"));
    const auto count = [&](Section s) { return (*contents)[s].captions.size(); };

    // Boxes whose text is encoded: whole numbers, no value keys; the automatic video bitrate is
    // the one entry known by its value.
    for (Section s : {Section::VideoBitrate, Section::AudioBitrate, Section::SampleRate}) {
        SCOPED_TRACE(profiles::sectionName(s).toStdString());
        for (int i = 0; i < count(s); ++i) {
            // The Auto entry is recognised by its value key; it must be captioned Auto and is
            // exempt from the numeric checks.
            if (s == Section::VideoBitrate && value(s, i) == profiles::kAutoBitrate) {
                EXPECT_EQ((*contents)[s].captions[i], "Auto");
                continue;
            }
            // Every other entry's caption must be a whole number and must carry no value key.
            EXPECT_TRUE(number.match((*contents)[s].captions[i]).hasMatch());
            EXPECT_FALSE(hasValue(s, i)) << i;
        }
    }
    // Each frame size is a width:height pair or the first-video marker.
    for (int i = 0; i < count(Section::VideoSize); ++i)
        EXPECT_TRUE(size.match(value(Section::VideoSize, i)).hasMatch() ||
                    value(Section::VideoSize, i) == profiles::kFromFirstVideo)
            << i;
    // Every frame rate is one the encoder takes after -ofps.
    const QRegularExpression rate(QStringLiteral("^[1-9][0-9]*(/1001)?$"));
    // Accepts e.g. 30 or 30000/1001; any other fraction fails.
    for (int i = 0; i < count(Section::FrameRate); ++i)
        EXPECT_TRUE(rate.match(value(Section::FrameRate, i)).hasMatch() ||
                    value(Section::FrameRate, i) == profiles::kFromFirstVideo)
            << i;
    // Video codec values are checked against asapi's own list of known codecs.
    for (int i = 0; i < count(Section::VideoCodec); ++i)
        EXPECT_TRUE(asapi::isKnownVideoCodec(value(Section::VideoCodec, i).toStdString())) << i;
    // Entry 0 of Aspect is exempt; every later entry must have a value key.
    for (int i = 1; i < count(Section::Aspect); ++i)
        EXPECT_TRUE(hasValue(Section::Aspect, i)) << i;

    const QStringList codecs = (*contents)[Section::AudioCodec].captions;
    for (int i = 0; i < codecs.size(); ++i) {
        SCOPED_TRACE(codecs[i].toStdString());
        // Only the exact captions MP3 and PCM are exempt; any other caption must not equal them in
        // another case, and its value must be a known audio codec.
        if (codecs[i] == "MP3" || codecs[i] == "PCM")
            continue;
        EXPECT_NE(codecs[i].toUpper(), "MP3");
        EXPECT_NE(codecs[i].toUpper(), "PCM");
        EXPECT_TRUE(asapi::isKnownAudioCodec(value(Section::AudioCodec, i).toStdString()));
    }

    // Entry 0 of MP3 Encode is vbr and every later one abr or cbr.
    EXPECT_EQ(value(Section::Mp3Encode, 0), "vbr");
    for (int i = 1; i < count(Section::Mp3Encode); ++i)
        EXPECT_TRUE(value(Section::Mp3Encode, i) == "abr" || value(Section::Mp3Encode, i) == "cbr");
    for (int i = 0; i < count(Section::VbrQuality); ++i) {
        // A missing or unparsable value gives the -1 default, which fails the range check.
        const int q = platform::ini::parseInteger(value(Section::VbrQuality, i), -1);
        EXPECT_TRUE(q >= 0 && q <= 9) << i;
    }
    for (int i = 0; i < count(Section::AbrCbrBitrate); ++i) {
        const int br = platform::ini::parseInteger(value(Section::AbrCbrBitrate, i), -1);
        EXPECT_TRUE(br >= 8 && br <= 320) << i;
    }
    for (int i = 0; i < count(Section::Channels); ++i) {
        const int n = platform::ini::parseInteger(value(Section::Channels, i), -1);
        EXPECT_TRUE(n >= 1 && n <= 8) << i;
    }
}

// The profiles for today's clips take the first video's size and rate and set the bitrate from
// them; the classic ones keep their sizes, bitrates and the classic 30 frames a second. Every one
// offers the first video's size and rate; the profiles for today's clips 4K and up to 40000 kbit/s.
TEST_P(ShippedProfileTest, ChoosesWhatItsClipsNeed) {
    const QString name = QString::fromUtf8(GetParam().name);
    // Profiles for today's clips are picked by their name prefix: MP4, MKV or WebM.
    const bool today = name.startsWith("MP4") || name.startsWith("MKV") || name.startsWith("WebM");
    const auto contents = profiles::ReadProfile(m_path);
    ASSERT_TRUE(contents);
    // Reads the value key of the entry at the section's Index.
    const auto selected = [&](Section section) {
        return value(section, (*contents)[section].index);
    };
    const auto offers = [&](Section section, const QString &wanted) {
        for (int i = 0; i < (*contents)[section].captions.size(); ++i) {
            // A match on the caption counts too, since bitrate entries carry their number as the
            // caption and have no value key.
            if (value(section, i) == wanted || (*contents)[section].captions[i] == wanted)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(offers(Section::VideoSize, profiles::kFromFirstVideo));
    EXPECT_TRUE(offers(Section::FrameRate, profiles::kFromFirstVideo));
    EXPECT_TRUE(offers(Section::FrameRate, "30000/1001"));
    // Both directions are checked: a classic profile offering 4K, 40000 or Auto fails as well.
    EXPECT_EQ(offers(Section::VideoSize, "3840:2160"), today);
    EXPECT_EQ(offers(Section::VideoBitrate, "40000"), today);
    EXPECT_EQ(offers(Section::VideoBitrate, profiles::kAutoBitrate), today);
    if (today) {
        EXPECT_EQ(selected(Section::VideoSize), profiles::kFromFirstVideo);
        EXPECT_EQ(selected(Section::FrameRate), profiles::kFromFirstVideo);
        EXPECT_EQ(selected(Section::VideoBitrate), profiles::kAutoBitrate);
    } else {
        EXPECT_NE(selected(Section::VideoSize), profiles::kFromFirstVideo);
        EXPECT_EQ(selected(Section::FrameRate), "30");
    }
    // Loaded into the dialog as it comes, the options say so.
    const profiles::OutputOptions options = profiles::BuildOutputOptions(m_form.fields(), m_path);
    EXPECT_EQ(options.frameSize.text == profiles::kFromFirstVideo, today);
    EXPECT_EQ(options.videoBitrate == profiles::kAutoBitrate, today);
    EXPECT_EQ(options.frameRate, today ? profiles::kFromFirstVideo : QString("30"));
}

// Every video codec with every audio codec and sample rate the profile offers is one that the
// encoder takes and the container carries, at a rate the audio encoder accepts.
TEST_P(ShippedProfileTest, OffersOnlyWhatItsContainerCarries) {
    const auto contents = profiles::ReadProfile(m_path);
    ASSERT_TRUE(contents);
    const QStringList codecs = (*contents)[Section::AudioCodec].captions;
    const QStringList rates = (*contents)[Section::SampleRate].captions;
    const std::string output = "/tmp/out." + std::string(GetParam().type);
    // Every combination of video codec index, audio codec caption and sample rate caption is
    // tried, each starting again from the loaded form's fields.
    for (int v = 0; v < (*contents)[Section::VideoCodec].captions.size(); ++v) {
        for (int a = 0; a < codecs.size(); ++a) {
            for (const QString &rate : rates) {
                SCOPED_TRACE(QStringLiteral("video %1, %2, %3 Hz")
                                 .arg(v)
                                 .arg(codecs[a], rate)
                                 .toStdString());
                profiles::OutputFields fields = m_form.fields();
                fields.vcodec = v;
                fields.acodec = a;
                fields.acodecText = codecs[a];
                fields.srate = rate;
                // The MP2 cap of the dialog's OK, as the user would meet it.
                if (codecs[a] == "MP2")
                    fields.abitrate = "128";
                std::vector<std::string> args = {"in.avi", "-o", output};
                // Resolved against the same 160x120, 25 fps first clip as firstClipsOptions.
                for (const std::string &arg : toStd(profiles::RenderOutputOptions(
                         profiles::ResolveChoices(profiles::BuildOutputOptions(fields, m_path),
                                                  profiles::FirstVideo{160, 120, "25"}))))
                    args.push_back(arg);
                // Both parsing and format choice must succeed, which covers each codec and
                // container pairing; an ASSERT ends the whole test at the first failing
                // combination.
                const auto options = asapi::parseCommandLine(args);
                ASSERT_TRUE(options) << options.error();
                const auto formats = asapi::chooseFormats(options.value());
                ASSERT_TRUE(formats) << formats.error();
                // FFmpeg's supported_samplerates list ends with a zero; a null list leaves the
                // rate unchecked here.
                if (const int *supported = formats.value().audioEncoder->supported_samplerates) {
                    bool found = false;
                    for (; *supported; ++supported)
                        found = found || *supported == rate.toInt();
                    EXPECT_TRUE(found);
                }
                // FLV is further held to 44100, 22050 or 11025 Hz.
                if (GetParam().type == std::string("flv")) {
                    EXPECT_TRUE(rate == "44100" || rate == "22050" || rate == "11025");
                }
            }
        }
    }
}

// exitCode stays -1 unless the process ran to a normal exit.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 120000 ms. If the wait fails, which also happens when the program cannot start, the
// process is killed and reaped and err reads "timed out". A crash reports -1, so it cannot pass as
// exit code 0.
ProgramRun run(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    ProgramRun result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Two short clips, one without sound, joined with the profile's options as they come.
TEST_P(ShippedProfileTest, MakesAPlayableFileOfItsType) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The output extension comes from the loaded form, so the file's type follows the profile.
    const QString output = dir.filePath(QStringLiteral("joined") + m_form.outputExt());
    const QStringList options = profiles::RenderOutputOptions(firstClipsOptions());
    // The two clips come first, then -o and the output, then the profile's rendered options.
    QStringList args = {media::withSound(), media::withoutSound(), "-o", output};
    args.append(options);
    const ProgramRun encode = run(appFolder() + "asapi.dll", args);
    // On failure the message shows the options, stderr and the last 400 characters of stdout.
    ASSERT_EQ(encode.exitCode, 0) << (u' ' + options.join(u' ')).toStdString() << "\n"
                                  << encode.err.toStdString()
                                  << encode.out.right(400).toStdString();

    const ffprobe::Facts probed = ffprobe::read(output);
    ASSERT_EQ(probed.error, "");
    // The container and stream codecs are compared by ffprobe's names from the table.
    EXPECT_EQ(probed.formatName, GetParam().format);
    ASSERT_TRUE(probed.video);
    ASSERT_TRUE(probed.audio);
    EXPECT_EQ(probed.video->codec, GetParam().video);
    EXPECT_EQ(probed.audio->codec, GetParam().audio);
    // 2.5 s and 1.2 s of input.
    EXPECT_GT(probed.duration, 3.2);
    EXPECT_LT(probed.duration, 4.5);

    // An empty string means a full decode of the output reported no errors.
    EXPECT_EQ(ffmpeg::decodeErrors(output), QString());
}

// The program's way: three clips converted to intermediates at the profile's frame size, then
// joined with the profile's options as they come. The sound must run long enough for the muxer
// to split an audio frame's header between two packets somewhere (VOB's AC-3 first does so at
// about 11.9 s), which FFmpeg's reader once turned into a repeated time.
TEST_P(ShippedProfileTest, JoinsThreeIntermediatesIntoAFileThatDecodesCleanly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString clip = dir.filePath(QStringLiteral("clip.mov"));
    // Makes one 4.1 s, 160x120, 25 fps MOV clip with a 440 Hz tone as 16-bit PCM; three copies
    // give 12.3 s of sound.
    const ProgramRun made =
        run("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                       "testsrc=size=160x120:rate=25:duration=4.1", "-f", "lavfi", "-i",
                       "sine=frequency=440:sample_rate=44100:duration=4.1", "-c:v", "mpeg4", "-c:a",
                       "pcm_s16le", clip});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    const profiles::OutputOptions resolved = firstClipsOptions();
    // The intermediates use the resolved conversion size and frame rate, so both follow the
    // profile's choices for this clip.
    const QString frameSize = resolved.conversionSize.text;
    QStringList intermediates;
    for (int i = 0; i < 3; ++i) {
        const QString intermediate = dir.filePath(QStringLiteral("part%1.avi").arg(i));
        const ProgramRun converted = run(
            appFolder() + "asapi.dll",
            engine::ConversionCommand(clip, intermediate, frameSize, resolved.frameRate).arguments);
        ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
        intermediates.append(intermediate);
    }
    const QString output = dir.filePath(QStringLiteral("joined") + m_form.outputExt());
    const QStringList options = profiles::RenderOutputOptions(resolved);
    // The rendered options are the same ones MakesAPlayableFileOfItsType passes, here applied to
    // the three intermediates.
    const ProgramRun joined = run(appFolder() + "asapi.dll",
                                  engine::JoiningCommand(intermediates, output, options).arguments);
    ASSERT_EQ(joined.exitCode, 0) << (u' ' + options.join(u' ')).toStdString() << "\n"
                                  << joined.err.toStdString();

    const ffprobe::Facts probed = ffprobe::read(output);
    ASSERT_EQ(probed.error, "");
    // 3 × 4.1 s = 12.3 s, allowed to differ by 0.4 s.
    EXPECT_NEAR(probed.duration, 12.3, 0.4);
    EXPECT_EQ(ffmpeg::decodeErrors(output), QString());
}

INSTANTIATE_TEST_SUITE_P(Profiles,
                         ShippedProfileTest,
                         ::testing::ValuesIn(kShipped),
                         [](const auto &info) {
                             // gtest suffixes must be identifiers, so only letters and digits are
                             // kept, e.g. MPG (MPEG-1) becomes MPGMPEG1. The unsigned char cast
                             // keeps isalnum defined for bytes above 127.
                             std::string name = info.param.name;
                             std::string result;
                             for (char c : name)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     result += c;
                             return result;
                         });

}  // namespace
