// Trimming in the real window with the real encoder: a row trimmed through the dialog by the
// keyboard alone, then joined in two phases, in one pass and as a copy; the output's first
// picture and its length read back from the number burnt into each picture of the clip. Also the
// rows' pictures, and fades at the joints from the Settings.
#include "MainJobFixture.h"

#include "../common/ProbeOutput.h"
#include "app/MainTaskList.h"
#include "tasks/PointEdit.h"
#include "tasks/TrimDialog.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {

using namespace mainjob;

// counter.mp4: 4 s at 25 fps, a key frame every 25 pictures.
constexpr int kRate = 25;
constexpr int kClipFrames = 100;

// Each picture of a file as 160x16 grey, by its number's blocks: its number and mean brightness.
struct Picture {
    int number = 0;
    double brightness = 0;
};

std::vector<Picture> pictures(const QString &file) {
    constexpr int kWidth = 160;
    constexpr int kHeight = 16;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-vf",
                            "scale=160:16:flags=neighbor", "-pix_fmt", "gray", "-f", "rawvideo",
                            "-"});
    ffmpeg.waitForFinished(60000);
    const QByteArray out = ffmpeg.readAllStandardOutput();
    std::vector<Picture> result;
    const qsizetype size = kWidth * kHeight;
    for (qsizetype at = 0; at + size <= out.size(); at += size) {
        Picture p;
        for (int bit = 0; bit < 10; ++bit) {
            if (static_cast<unsigned char>(out[at + kHeight / 2 * kWidth + 16 * bit + 8]) > 128)
                p.number |= 1 << bit;
        }
        double sum = 0;
        for (qsizetype i = 0; i < size; ++i)
            sum += static_cast<unsigned char>(out[at + i]);
        p.brightness = sum / double(size);
        result.push_back(p);
    }
    return result;
}

// The window's key presses go where the keyboard's would: to the focused control.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void type(const QString &text) {
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
}

struct TrimJobCase {
    const char *name;
    const char *profile;
    bool onePass;
    bool fade;
    int firstPicture;      // the output's first picture: the start point's, or a copy's key frame
    const char *keyFrame;  // what a copy's note names
};

std::ostream &operator<<(std::ostream &os, const TrimJobCase &c) {
    return os << c.name;
}

class MainJobTrimTest : public MainJobTest, public ::testing::WithParamInterface<TrimJobCase> {};

TEST_P(MainJobTrimTest, ARowTrimmedByKeyboardIsJoinedFromItsPoints) {
    const TrimJobCase &c = GetParam();
    // The same clip twice; the second row is joined whole.
    const QString second = path("second.mp4");
    ASSERT_TRUE(QFile::copy(clip("counter.mp4"), second));
    Settings settings;
    settings.openDir = false;
    settings.onePass = c.onePass;
    settings.fadeJoints = c.fade;
    auto form = startWindow(QString::fromLatin1(c.profile), {clip("counter.mp4"), second},
                            settings);
    form->activateWindow();
    form->ltvTask->setFocus();
    QTest::keyClick(form->ltvTask, Qt::Key_Home);
    ASSERT_TRUE(form->ltvTask->topLevelItem(0)->isSelected());

    // Ctrl+T opens the dialog on the row, the start point's slider first. It goes through the
    // window, as a key pressed by a person does, so that the window's shortcuts see it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->windowHandle(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(form->TrimForm && form->TrimForm->isVisible());
    TrimDialog &dialog = *form->TrimForm;
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.start.slider; }));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.start.edit);
    press(Qt::Key_A, Qt::ControlModifier);
    type("00:00:01.400");
    // On through the start point's steps to the end point's slider and time.
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.end.edit);
    press(Qt::Key_A, Qt::ControlModifier);
    type("00:00:03.200");
    press(Qt::Key_Return);
    ASSERT_FALSE(dialog.isVisible()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(shownMessages().isEmpty());

    ltvItemData data;
    GetItemData(form->ltvTask, 0, fldAll, data);
    ASSERT_TRUE(data.Trim);
    EXPECT_NEAR(data.Trim->start, 1.4, 1e-9);
    EXPECT_NEAR(data.Trim->end, 3.2, 1e-9);
    EXPECT_EQ(data.LengthText, "00:00:01.8");  // the kept part's play time
    EXPECT_FALSE(form->ltvTask->topLevelItem(0)->icon(1).isNull()) << "the trim's mark";
    EXPECT_TRUE(form->ltvTask->topLevelItem(1)->icon(1).isNull());
    // The note gives the points, and for a copy the key frame it starts at once it is known.
    const auto note = [&] { return form->ltvTask->topLevelItem(0)->toolTip(0); };
    EXPECT_TRUE(note().contains("from 00:00:01.400 to 00:00:03.200")) << note().toStdString();
    if (*c.keyFrame) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return note().contains(c.keyFrame); }))
            << note().toStdString();
    }

    form->edtOutputFile->setText(path("out/trimmed.mp4"));
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    ASSERT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    expectIdleWindow(*form);

    const std::vector<Picture> out = pictures(path("out/trimmed.mp4"));
    const int kept = kClipFrames - c.firstPicture - (kClipFrames - 80);  // up to the end point
    ASSERT_GT(out.size(), size_t(kClipFrames));
    EXPECT_NEAR(out.front().number, c.firstPicture, 1);
    // The whole second clip follows the kept part: the output is its length longer.
    EXPECT_NEAR(double(out.size()), kept + kClipFrames, 2);
    EXPECT_NEAR(probeOutput(path("out/trimmed.mp4")).duration, double(kept + kClipFrames) / kRate,
                0.1);
    const size_t joint = out.size() - kClipFrames;
    EXPECT_NEAR(out.back().number, kClipFrames - 1, 1);
    if (c.fade) {
        // Through black at the joint, untouched a second either side.
        EXPECT_LT(out[joint].brightness, 20);
        EXPECT_GT(out[joint - 25].brightness, 60);
        EXPECT_GT(out[joint + 25].brightness, 60);
    } else {
        EXPECT_NEAR(out[joint - 1].number, 79, 1);
        EXPECT_NEAR(out[joint].number, 0, 1);
    }
}

const TrimJobCase kTrimJobs[] = {
    {"two phases", "MP4 (H.264 and AAC)", false, false, 35, ""},
    {"one pass", "MP4 (H.264 and AAC)", true, false, 35, ""},
    {"two phases with fades", "MP4 (H.264 and AAC)", false, true, 35, ""},
    {"copy", "Keep as they are (no re-encoding)", false, false, 25,
     "key frame at 00:00:01.000"},
};

INSTANTIATE_TEST_SUITE_P(Modes, MainJobTrimTest, ::testing::ValuesIn(kTrimJobs));

// The dialog's pictures: each point's, made beside the window, and a new one as a point moves;
// the number burnt into the clip says which picture shows.
TEST_F(MainJobTest, TheTrimDialogsPicturesFollowThePoints) {
    auto form = startWindow("MP4 (H.264 and AAC)", {clip("counter.mp4")});
    form->ltvTask->setCurrentItem(form->ltvTask->topLevelItem(0));
    form->tbtnTrim->click();
    ASSERT_TRUE(form->TrimForm && form->TrimForm->isVisible());
    TrimDialog &dialog = *form->TrimForm;
    // The number in a point's picture, read from its blocks as the clip draws them.
    const auto shown = [](const TrimDialog::PointControls &point) -> std::optional<int> {
        const QPixmap pixmap = point.picture->pixmap();
        if (pixmap.isNull())
            return std::nullopt;
        const QImage image = pixmap.toImage();
        int number = 0;
        for (int bit = 0; bit < 10; ++bit) {
            const int x = (16 * bit + 8) * image.width() / 160;
            if (qGray(image.pixel(x, image.height() / 2)) > 128)
                number |= 1 << bit;
        }
        return number;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(dialog.start) && shown(dialog.end); }, 20000));
    EXPECT_EQ(shown(dialog.start), 0);
    EXPECT_EQ(shown(dialog.end), kClipFrames - 1);
    // One second on, then one frame on: the picture of the point where it stopped.
    dialog.start.second->click();
    dialog.start.frame->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(dialog.start) == kRate + 1; }, 20000))
        << shown(dialog.start).value_or(-1);
    dialog.end.backSecond->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(dialog.end) == kClipFrames - 1 - kRate; },
                                20000))
        << shown(dialog.end).value_or(-1);

    // An end before the start, and a span under one frame, are refused with a message; the
    // dialog stays open with the points as they were.
    const struct {
        double start, end;
        const char *says;
    } refused[] = {
        {3.0, 2.0, "The end point (00:00:02.000) comes before the start point (00:00:03.000)."},
        {2.0, 2.02, "less than one frame (0.040 s)"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.says);
        m_fakes.dialogs->messages.clear();
        dialog.start.edit->moved(r.start);
        dialog.end.edit->moved(r.end);
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(messageTexts().front().contains(r.says)) << messageTexts().front().toStdString();
        EXPECT_DOUBLE_EQ(dialog.startPoint(), r.start);
        EXPECT_DOUBLE_EQ(dialog.endPoint(), r.end);
    }
    // Cancel keeps the row whole.
    dialog.btnCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    ltvItemData data;
    GetItemData(form->ltvTask, 0, fldTrim, data);
    EXPECT_FALSE(data.Trim);
}

// Each row gets a picture of its clip once the window shows, made beside it: the counter clip's
// picture a tenth of the way in is its blocks on black, the rotated clip's stands tall.
TEST_F(MainJobTest, RowsShowAPictureOfTheirClip) {
    auto form = startWindow("MP4 (H.264 and AAC)", {clip("counter.mp4"), clip("turned_90.mp4")});
    const auto pictured = [&](int row) {
        const QIcon icon = form->ltvTask->topLevelItem(row)->icon(0);
        const QImage image = icon.pixmap(MainTaskList::kRowPicture).toImage();
        // Some pixel of the picture is not transparent.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictured(0) && pictured(1); }, 20000));
    // The rotated clip's picture: taller than wide, centred in its box.
    const QImage turned = form->ltvTask->topLevelItem(1)
                              ->icon(0)
                              .pixmap(MainTaskList::kRowPicture)
                              .toImage();
    EXPECT_EQ(qAlpha(turned.pixel(2, 18)), 0) << "the box's left edge stays clear";
    EXPECT_GT(qAlpha(turned.pixel(32, 18)), 0);
    // A move takes the picture with its row.
    form->ltvTask->setCurrentItem(form->ltvTask->topLevelItem(1));
    form->tbtnUp->click();
    EXPECT_EQ(form->ltvTask->topLevelItem(0)->text(0), clip("turned_90.mp4"));
    EXPECT_EQ(qAlpha(form->ltvTask->topLevelItem(0)
                         ->icon(0)
                         .pixmap(MainTaskList::kRowPicture)
                         .toImage()
                         .pixel(2, 18)),
              0);
}

}  // namespace
