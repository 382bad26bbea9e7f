// Whole jobs joined in one pass in the real main window with the real encoder: what the window
// shows, Stop and close, a failing input, the closing actions, and an output like the one the two
// phases make of the same inputs.
#include "MainJobFixture.h"

#include "../common/ProbeOutput.h"
#include "../common/SoundAndPicture.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QRect>

#include <cstdlib>
#include <ostream>
#include <vector>

namespace {

using namespace mainjob;

QStringList kThreeFormats() {
    return {clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")};
}

struct SameOutputCase {
    const char *name;
    const char *profile;
    const char *width;  // null: the profile's preselected size
    const char *height;
    const char *extension;
    // Small frames are joined faster than the window looks: it may see only some steps.
    bool everyStepSeen;
    // The profile's choices as it ships them; otherwise its classic 640x480 at 30 where no
    // size is typed.
    bool asShipped = false;
};

// seen holds steps of expected only, in their order.
bool inOrder(const QStringList &seen, const QStringList &expected) {
    qsizetype at = 0;
    for (const QString &step : seen) {
        at = expected.indexOf(step, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

std::ostream &operator<<(std::ostream &os, const SameOutputCase &c) {
    return os << c.name;
}

class MainJobOnePassOutputTest : public MainJobTest,
                                 public ::testing::WithParamInterface<SameOutputCase> {};

// The same three clips of three containers joined twice in one window, first in two phases, then
// with the box on: the same frame, frame rate and play time.
TEST_P(MainJobOnePassOutputTest, MatchesTheTwoPhaseOutput) {
    const SameOutputCase &c = GetParam();
    Settings settings;
    settings.openDir = false;
    auto form = startWindow(c.profile, kThreeFormats(), settings);
    if (!c.width && !c.asShipped) {
        ASSERT_NO_FATAL_FAILURE(classicFrame(*form));
    }
    if (c.width) {
        form->opSettingForm->rdbManualSize->setChecked(true);
        form->opSettingForm->edtWidth->setText(c.width);
        form->opSettingForm->edtHeight->setText(c.height);
    }
    const QString twoPhases = path(QStringLiteral("out/two.") + c.extension);
    const QString onePass = path(QStringLiteral("out/one.") + c.extension);
    form->edtOutputFile->setText(twoPhases);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();

    form->SettingForm->chkOnePass->setChecked(true);
    form->edtOutputFile->setText(onePass);
    // What the window shows while the one run reads the clips, every few milliseconds.
    QStringList shown;     // title and file, each change once
    QStringList rowsSeen;  // the statuses, each change once
    QStringList mismatches;
    QStringList tempDuringRun;
    int lastTotal = 0;
    Watcher progress([&] {
        if (form->panBottomLeft->isHidden())
            return false;
        const QString file =
            form->labConvertingFile->isHidden() ? QString("-") : form->labConvertingFile->text();
        const QString now = form->labProcessTitle->text() + ' ' + file;
        if (shown.isEmpty() || shown.last() != now)
            shown.append(now);
        // While the run reads: at 100 % the rows turn Complete one by one.
        const QString rows = statuses(*form).join(',');
        if (form->pgbTotal->value() < 100 && (rowsSeen.isEmpty() || rowsSeen.last() != rows))
            rowsSeen.append(rows);
        for (const auto &[bar, label] : {std::pair{form->pgbCurrent, form->labCurProgress},
                                         std::pair{form->pgbTotal, form->labTotalProgress}}) {
            if (label->text() != QString::number(bar->value()) + '%')
                mismatches.append(bar->objectName() + ' ' + label->text());
        }
        if (form->pgbTotal->value() < lastTotal)
            mismatches.append("total went back to " + QString::number(form->pgbTotal->value()));
        lastTotal = form->pgbTotal->value();
        // The work folder holds its lock and nothing else: no intermediate file.
        for (const QString &folder : tempFiles()) {
            for (const QString &name :
                 QDir(path("temp/" + folder)).entryList(QDir::Files | QDir::Hidden))
                if (!tempDuringRun.contains(name))
                    tempDuringRun.append(name);
        }
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_EQ(shownMessages(), QStringList(2, "Complete (Information)"))
        << messageTexts().join('\n').toStdString();

    // Each clip's name in turn under the one title; the first may pass before a look.
    shown.removeAll(kOnePassTitle + ' ');
    if (!shown.isEmpty() && shown.first() == kOnePassTitle + " h264_aac.mp4")
        shown.removeFirst();
    const QStringList files{kOnePassTitle + " mpeg4_pcm.mov", kOnePassTitle + " mpeg2_mp2.mpg"};
    // Rows are joined as the run reaches them; the statuses left by the first job stand before.
    rowsSeen.removeAll("Complete,Complete,Complete");
    rowsSeen.removeAll("Joining,Complete,Complete");
    const QStringList rows{"Joining,Joining,Complete", "Joining,Joining,Joining"};
    if (c.everyStepSeen) {
        EXPECT_EQ(shown, files);
        EXPECT_EQ(rowsSeen, rows);
    } else {
        // The file label stays on the last file until the job is over.
        EXPECT_TRUE(inOrder(shown, files) && !shown.isEmpty() && shown.last() == files.last())
            << shown.join('\n').toStdString();
        EXPECT_TRUE(inOrder(rowsSeen, rows)) << rowsSeen.join('\n').toStdString();
    }
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join('\n').toStdString();
    EXPECT_LE(tempDuringRun.size(), 1) << tempDuringRun.join(' ').toStdString();
    EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(outFiles(), QStringList({QStringLiteral("one.") + c.extension,
                                       QStringLiteral("two.") + c.extension}));
    EXPECT_EQ(form->pgbTotal->value(), 100);
    expectIdleWindow(*form);

    const ffprobe::Facts two = ffprobe::read(twoPhases);
    const ffprobe::Facts one = ffprobe::read(onePass);
    ASSERT_TRUE(two.error.empty()) << two.error;
    ASSERT_TRUE(one.error.empty()) << one.error;
    EXPECT_EQ(one.formatName, two.formatName);
    ASSERT_TRUE(two.video && one.video);
    EXPECT_EQ(one.video->width, two.video->width);
    EXPECT_EQ(one.video->height, two.video->height);
    EXPECT_EQ(one.video->frameRate, two.video->frameRate);
    EXPECT_NEAR(one.duration, two.duration, 0.1);
    EXPECT_NEAR(one.duration, 1.5 + 1 + 1, 0.3);
    ASSERT_TRUE(two.audio && one.audio);
    EXPECT_EQ(one.audio->sampleRate, two.audio->sampleRate);
}

const SameOutputCase kSameOutputCases[] = {
    // The profile's own frame size, as its joining options give it.
    {"ProfileSize", "MP4 (H.264 and AAC)", nullptr, nullptr, "mp4", true},
    // As the profile ships: the first video's size and rate, in both.
    {"FirstVideosSizeAndRate", "MP4 (H.264 and AAC)", nullptr, nullptr, "mp4", false, true},
    // A size with an open part follows the first picture in both.
    {"WidthOnly", "AVI (MPEG-4 and MP3)", "320", "", "avi", false},
    {"NoSize", "AVI (MPEG-4 and MP3)", "", "", "avi", false},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobOnePassOutputTest,
                         ::testing::ValuesIn(kSameOutputCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Where a picture stands in its frame: the box around its light pixels (the bars are black),
// and the box around its white mark, if it has one.
struct Placed {
    QRect picture;
    QRect mark;
};

Placed placedIn(const std::vector<unsigned char> &grey, int width) {
    Placed placed;
    for (size_t i = 0; i < grey.size(); ++i) {
        const QRect pixel(int(i % width), int(i / width), 1, 1);
        if (grey[i] > 40)
            placed.picture |= pixel;
        if (grey[i] > 200)
            placed.mark |= pixel;
    }
    return placed;
}

bool near(const QRect &a, const QRect &b) {
    const int off = 2;  // the encoders round a scaled edge differently by a pixel or so
    return std::abs(a.left() - b.left()) <= off && std::abs(a.top() - b.top()) <= off &&
           std::abs(a.right() - b.right()) <= off && std::abs(a.bottom() - b.bottom()) <= off;
}

std::string text(const QRect &r) {
    return QString("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// A clip filmed upright on a phone between two lying ones: joined in one pass, each picture
// stands where the two phases put it, on the same bars, and the sound runs on over the joints.
TEST_F(MainJobTest, OnePassPlacesPicturesAndSoundAsTheTwoPhases) {
    Settings settings;
    settings.openDir = false;
    auto form =
        startWindow("MP4 (H.264 and AAC)",
                    {clip("mpeg4_pcm.mov"), clip("turned_90.mp4"), clip("h264_aac.mp4")}, settings);
    const QString twoPhases = path("out/two.mp4");
    const QString onePass = path("out/one.mp4");
    form->edtOutputFile->setText(twoPhases);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    form->SettingForm->chkOnePass->setChecked(true);
    form->edtOutputFile->setText(onePass);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_EQ(shownMessages(), QStringList(2, "Complete (Information)"))
        << messageTexts().join('\n').toStdString();

    const ffprobe::Facts facts = ffprobe::read(onePass);
    ASSERT_TRUE(facts.video) << facts.error;
    const int width = facts.video->width;
    const int height = facts.video->height;
    // The clips play 1, 1 and 1.5 s: the middle of each.
    const struct {
        const char *clip;
        double at;
        bool marked;
    } moments[] = {
        {"mpeg4_pcm.mov", 0.5, false}, {"turned_90.mp4", 1.5, true}, {"h264_aac.mp4", 2.75, false}};
    for (const auto &m : moments) {
        SCOPED_TRACE(m.clip);
        const auto two = ffmpeg::greyPicture(twoPhases, m.at, width, height);
        const auto one = ffmpeg::greyPicture(onePass, m.at, width, height);
        ASSERT_FALSE(two.empty());
        ASSERT_FALSE(one.empty()) << "no " << width << "x" << height << " picture at " << m.at;
        const Placed expected = placedIn(two, width);
        const Placed seen = placedIn(one, width);
        EXPECT_TRUE(near(seen.picture, expected.picture))
            << text(seen.picture) << " against " << text(expected.picture);
        if (m.marked) {
            ASSERT_FALSE(seen.mark.isEmpty());
            EXPECT_TRUE(near(seen.mark, expected.mark))
                << text(seen.mark) << " against " << text(expected.mark);
            // Upright, the phone's picture stands tall between bars at the sides.
            EXPECT_GT(seen.picture.height(), seen.picture.width()) << text(seen.picture);
        }
    }
    // Each clip's sound lasts as long as its pictures, but for the last one's, which ends 20 ms
    // early: the check stops short of that.
    for (const QString &file : {twoPhases, onePass}) {
        SCOPED_TRACE(file.toStdString());
        const double duration = ffprobe::read(file).duration;
        EXPECT_TRUE(ffmpeg::soundRunsOn(file, 0.05, duration - 0.1));
    }
}

struct StopCase {
    const char *name;
    bool closeWindow;  // the window's close button instead of Stop
};

std::ostream &operator<<(std::ostream &os, const StopCase &c) {
    return os << c.name;
}

class MainJobOnePassStopTest : public MainJobTest,
                               public ::testing::WithParamInterface<StopCase> {};

TEST_P(MainJobOnePassStopTest, InTheMiddleLeavesNothingBehind) {
    const StopCase &c = GetParam();
    Settings settings;
    settings.onePass = true;
    // The long clip in the middle, so that the run is stopped before it reaches the last row.
    auto form =
        startWindow("AVI (MPEG-4 and MP3)",
                    {clip("h264_aac.mp4"), clip("long.mp4"), clip("mpeg2_mp2.mpg")}, settings);
    smallFrames(*form);
    form->edtOutputFile->setText(path("out/joined.avi"));

    // Once the run writes and before it has reached the last row. The encoder reports where it
    // is a few times a second, so on a fast machine the whole long clip may pass between two
    // reports: the run is then stopped while it reads the first row, still in the middle.
    Watcher stopper([&] {
        if (form->labProcessTitle->text() != kOnePassTitle || !joiningWrites() ||
            statuses(*form).at(0) != status::Joining || statuses(*form).at(2) != status::OK ||
            form->pgbTotal->value() >= 100)
            return false;
        if (c.closeWindow)
            form->close();
        else
            QTest::mouseClick(form->tbtnStop, Qt::LeftButton);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_TRUE(stopper.fired());

    EXPECT_EQ(statuses(*form), QStringList(3, status::Stop));
    EXPECT_EQ(shownMessages(), QStringList{"Cancel (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    EXPECT_TRUE(jobChildren().isEmpty()) << jobChildren().join(' ').toStdString();
    if (c.closeWindow) {
        EXPECT_FALSE(form->isVisible());
    } else {
        EXPECT_TRUE(form->isVisible());
        expectIdleWindow(*form);
        // And the next Start joins.
        ASSERT_NO_FATAL_FAILURE(pressStart(*form));
        EXPECT_EQ(statuses(*form), QStringList(3, status::Complete));
        EXPECT_NEAR(probeOutput(path("out/joined.avi")).duration, 1.5 + 20 + 1, 0.3);
    }
}

const StopCase kStopCases[] = {{"Stop", false}, {"Close", true}};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobOnePassStopTest,
                         ::testing::ValuesIn(kStopCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainJobTest, OnePassNamesAnInputTheEncoderCannotRead) {
    // A video when added, no video any more when the job reaches it.
    const QString spoiled = path("spoiled.mov");
    ASSERT_TRUE(QFile::copy(clip("mpeg4_pcm.mov"), spoiled));
    Settings settings;
    settings.onePass = true;
    auto form = startWindow("AVI (MPEG-4 and MP3)",
                            {clip("h264_aac.mp4"), spoiled, clip("mpeg2_mp2.mpg")}, settings);
    smallFrames(*form);
    {
        QFile file(spoiled);
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    form->edtOutputFile->setText(path("out/joined.avi"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    EXPECT_EQ(statuses(*form), QStringList(3, status::Error));
    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u);
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.icon, Icon::Critical);
    EXPECT_TRUE(m.text.startsWith("The joining failed while reading '" + spoiled + "':\n"))
        << m.text.toStdString();
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    EXPECT_TRUE(m_fakes.shell->opened.isEmpty());
    EXPECT_TRUE(jobChildren().isEmpty()) << jobChildren().join(' ').toStdString();
    expectIdleWindow(*form);
}

}  // namespace
