// The copy profile in a real window with the real encoder: clips that match are joined as they
// are, and clips that do not are refused at Start before anything is written.
#include "MainJobFixture.h"

#include "../common/DecodeCheck.h"
#include "../common/ProbeOutput.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace mainjob;

QString copyClip(const char *name) {
    return media::path("copy/") + QLatin1String(name);
}

// A row's note, as its tooltip shows it.
QString note(const TMainForm &form, int row) {
    return form.ltvTask->topLevelItem(row)->toolTip(0);
}

// The first four bytes of a file's type box, which tell an MP4 ("isom") from a QuickTime file
// ("qt  "); empty for any other file.
QByteArray majorBrand(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = in.read(12);
    return head.mid(4, 4) == "ftyp" ? head.mid(8, 4) : QByteArray();
}

struct CopyJobCase {
    const char *name;
    QStringList clips;  // of the copy folder
    bool onePass;
    const char *ext;      // the output's type, from the first clip
    const char *brand;    // of an MP4 or QuickTime output
    const char *docType;  // of a Matroska output
    const char *video;
    const char *audio;
    int sampleRate;
};

std::ostream &operator<<(std::ostream &os, const CopyJobCase &c) {
    return os << c.name;
}

class MainJobCopyTest : public MainJobTest, public ::testing::WithParamInterface<CopyJobCase> {};

// In either setting of one pass: the clips' own codecs and size, every picture, a chapter at each
// joint, in the first clip's container.
TEST_P(MainJobCopyTest, JoinsClipsThatMatchAsTheyAre) {
    const CopyJobCase &c = GetParam();
    Settings settings;
    settings.openDir = false;
    settings.onePass = c.onePass;
    QStringList files;
    for (const QString &name : c.clips)
        files << media::path("copy/") + name;
    auto form = startWindow(kCopyProfile, files, settings);
    QCoreApplication::processEvents();
    for (int row = 0; row < files.size(); ++row)
        EXPECT_EQ(note(*form, row), "Copied as it is") << row;
    // The name without a type: the copy gives it the first clip's.
    form->edtOutputFile->setText(path("out/joined"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    ASSERT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    const QString output = path("out/joined") + QLatin1String(c.ext);
    EXPECT_EQ(form->edtOutputFile->text(), output);
    EXPECT_EQ(statuses(*form), QStringList(files.size(), status::Complete));
    EXPECT_EQ(outFiles(), QStringList{"joined" + QLatin1String(c.ext)});
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    expectIdleWindow(*form);

    EXPECT_EQ(majorBrand(output), QByteArray(c.brand));
    EXPECT_EQ(matroskaDocType(output), c.docType);
    const ffprobe::Facts facts = ffprobe::read(output, ffprobe::Frames::Counted);
    ASSERT_EQ(facts.error, "");
    ASSERT_TRUE(facts.video);
    ASSERT_TRUE(facts.audio);
    EXPECT_EQ(facts.video->codec, c.video);
    EXPECT_EQ(facts.video->width, 160);
    EXPECT_EQ(facts.video->height, 120);
    EXPECT_EQ(facts.audio->codec, c.audio);
    EXPECT_EQ(facts.audio->sampleRate, c.sampleRate);
    EXPECT_EQ(facts.audio->channels, 2);
    // Every picture of the clips, of 25 each.
    EXPECT_EQ(facts.video->frames, 25 * files.size());
    EXPECT_NEAR(facts.duration, files.size(), 0.15);
    EXPECT_EQ(ffmpeg::decodeErrors(output), QString());

    const ffprobe::Chapters chapters = ffprobe::chapters(output);
    ASSERT_EQ(chapters.error, "");
    ASSERT_EQ(chapters.list.size(), size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(c.clips[i].toStdString());
        EXPECT_EQ(chapters.list[size_t(i)].title, c.clips[i].section('.', 0, 0).toStdString());
        // At the joint: where the clips before it end, the longer of pictures and sound, whose
        // last AAC frames run past the pictures by up to two of 23 ms (1.044 s in MKV, which
        // keeps the encoder's priming), within a picture.
        EXPECT_NEAR(chapters.list[size_t(i)].start, double(i), 2 * 0.024 * double(i) + 1.0 / 25);
    }
}

const CopyJobCase kCopyJobs[] = {
    {"Mp4", {"a.mp4", "b.mp4", "c.mp4"}, false, ".mp4", "isom", "", "h264", "aac", 44100},
    {"Mp4OnePass", {"a.mp4", "b.mp4", "c.mp4"}, true, ".mp4", "isom", "", "h264", "aac", 44100},
    {"Mov", {"a.mov", "b.mov"}, false, ".mov", "qt  ", "", "h264", "aac", 44100},
    {"Mkv", {"a.mkv", "b.mkv"}, false, ".mkv", "", "matroska", "h264", "aac", 44100},
    {"WebM", {"a.webm", "b.webm"}, true, ".webm", "", "webm", "vp9", "opus", 48000},
};

INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobCopyTest,
                         ::testing::ValuesIn(kCopyJobs),
                         [](const auto &info) { return std::string(info.param.name); });

struct MismatchCase {
    const char *name;
    const char *clip;  // the third of a.mp4, b.mp4 and it
    const char *difference;
};

std::ostream &operator<<(std::ostream &os, const MismatchCase &c) {
    return os << c.name;
}

class MainJobCopyRefusalTest : public MainJobTest,
                               public ::testing::WithParamInterface<MismatchCase> {};

// The message names the clip and what differs; the rows' notes said so before; nothing is
// written, in the output folder or the temp folder.
TEST_P(MainJobCopyRefusalTest, NamesTheClipAndWritesNothing) {
    const MismatchCase &c = GetParam();
    auto form = startWindow(kCopyProfile, {copyClip("a.mp4"), copyClip("b.mp4"), copyClip(c.clip)});
    QCoreApplication::processEvents();
    EXPECT_EQ(note(*form, 1), "Copied as it is");
    EXPECT_EQ(note(*form, 2), c.difference);
    ASSERT_TRUE(QDir().mkpath(path("temp")));
    const QStringList outBefore = outFiles();
    const QStringList tempBefore = tempFiles();
    form->edtOutputFile->setText(path("out/joined.mp4"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u) << messageTexts().join('\n').toStdString();
    const fake::Message &message = m_fakes.dialogs->messages[0];
    EXPECT_EQ(message.caption, "Videos Do Not Match");
    EXPECT_EQ(message.icon, Icon::Information);
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("%1 cannot be joined as it is: %2.")
                                            .arg(QLatin1String(c.clip), c.difference)))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains("Choose a profile that re-encodes"))
        << message.text.toStdString();
    EXPECT_EQ(statuses(*form), QStringList(3, status::OK));
    EXPECT_EQ(outFiles(), outBefore);
    EXPECT_EQ(tempFiles(), tempBefore);
    expectIdleWindow(*form);
}

const MismatchCase kMismatches[] = {
    {"FrameSize", "size.mp4", "176x144 against 160x120 of a.mp4"},
    {"FrameRate", "rate.mp4", "frame rate 30 against 25 of a.mp4"},
    {"SampleRate", "rate48k.mp4", "48000 Hz against 44100 Hz of a.mp4"},
    {"NoSound", "silent.mp4", "streams video against video, audio of a.mp4"},
};

INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobCopyRefusalTest,
                         ::testing::ValuesIn(kMismatches),
                         [](const auto &info) { return std::string(info.param.name); });

// What the probe cannot see the encoder checks before it writes: its refusal names the clip, and
// the output is not written.
TEST_F(MainJobTest, TheEncoderRefusesWhatTheProbeCannotSee) {
    auto form =
        startWindow(kCopyProfile, {copyClip("a.mp4"), copyClip("b.mp4"), copyClip("refs.mp4")});
    QCoreApplication::processEvents();
    EXPECT_EQ(note(*form, 2), "Copied as it is");
    form->edtOutputFile->setText(path("out/joined.mp4"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    ASSERT_EQ(shownMessages(), QStringList{"Error (Critical)"});
    EXPECT_EQ(m_fakes.dialogs->messages[0].text,
              QStringLiteral("The joining failed while reading '%1':\n"
                             "asapi: error: refs.mp4: codec set-up data differs from a.mp4's; only "
                             "MKV carries it in the stream")
                  .arg(copyClip("refs.mp4")));
    EXPECT_EQ(statuses(*form), QStringList(3, status::Error));
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    expectIdleWindow(*form);
}

// While the copy profile is selected even loudness does not apply, and the Settings dialog says
// so; another profile offers it again.
TEST_F(MainJobTest, TheCopyProfileTakesEvenLoudnessOutOfTheSettings) {
    auto form = startWindow(kCopyProfile, {});
    EXPECT_EQ(form->opSettingForm->outputExt(), ".mkv");
    form->tbtnSetting->click();
    TSettingForm &settings = *form->SettingForm;
    ASSERT_TRUE(settings.isVisible());
    EXPECT_FALSE(settings.chkEvenLoudness->isEnabled());
    EXPECT_TRUE(settings.labEvenLoudness->isVisible());
    settings.btnCancel->click();

    const int mp4 = form->cmbProfile->findText("MP4 (H.264 and AAC)");
    form->cmbProfile->setCurrentIndex(mp4);
    emit form->cmbProfile->activated(mp4);
    form->tbtnSetting->click();
    EXPECT_TRUE(settings.chkEvenLoudness->isEnabled());
    EXPECT_FALSE(settings.labEvenLoudness->isVisible());
    settings.btnCancel->click();
}

}  // namespace
