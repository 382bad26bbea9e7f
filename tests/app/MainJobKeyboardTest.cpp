// The whole of a job by keyboard alone, in the real window with the real encoder: files added by
// the open dialog, a row moved and one removed and taken back, the output typed, Start, and
// Escape, which asks before it stops; not one mouse event on the way.
#include "MainJobFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QEvent>
#include <QObject>

#include <ostream>

namespace {

using namespace mainjob;
using Button = platform::Dialogs::Button;

// Counts the mouse's presses and releases that reach any widget.
class MouseCounter final : public QObject {
public:
    MouseCounter() { qApp->installEventFilter(this); }
    ~MouseCounter() override { qApp->removeEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                ++events;
                break;
            default:
                break;
        }
        return false;
    }
};

struct EscapeCase {
    const char *name;
    Button answer;  // to "Stop the job?"
    QStringList statuses;
    QStringList messages;
};

std::ostream &operator<<(std::ostream &os, const EscapeCase &c) {
    return os << c.name;
}

class MainJobKeyboardTest : public MainJobTest,
                            public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(MainJobKeyboardTest, AddsReordersRemovesStartsAndStopsWithKeysAlone) {
    const EscapeCase &c = GetParam();
    auto form = startWindow("AVI (MPEG-4 and MP3)", {});
    smallFrames(*form);
    // The window's keys work in the active window.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    MouseCounter mouse;

    // Ctrl+O: the open dialog lists the file picked last first, which goes in last.
    m_fakes.dialogs->openAnswers = {
        {clip("long.mp4"), clip("h264_aac.mp4"), clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")}};
    form->ltvTask->setFocus();
    QTest::keyClick(form->ltvTask, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(form->ltvTask->topLevelItemCount(), 4);

    // Home selects the first row; Alt+Down takes it one down.
    QTest::keyClick(form->ltvTask, Qt::Key_Home);
    QTest::keyClick(form->ltvTask, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form->ltvTask->topLevelItem(1)->text(0), clip("h264_aac.mp4"));
    // Delete removes it, Ctrl+Z gives it back, Delete again: three rows, the long one last.
    QTest::keyClick(form->ltvTask, Qt::Key_Delete);
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 3);
    QTest::keyClick(form->ltvTask, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->ltvTask->topLevelItemCount(), 4);
    QTest::keyClick(form->ltvTask, Qt::Key_Delete);
    ASSERT_EQ(form->ltvTask->topLevelItemCount(), 3);
    EXPECT_EQ(form->ltvTask->topLevelItem(2)->text(0), clip("long.mp4"));

    // Tab from the list reaches the profile, then (past Setting) the output file.
    QTest::keyClick(form->ltvTask, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->cmbProfile);
    QTest::keyClick(form->cmbProfile, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->edtOutputFile);
    const QString output = path("out/joined.avi");
    QTest::keyClick(form->edtOutputFile, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->edtOutputFile, output);
    EXPECT_EQ(form->edtOutputFile->text(), output);

    // Escape in the joining of the long clip: the question, then what the answer does.
    m_fakes.dialogs->answers = {c.answer};
    bool pressed = false;
    Watcher escaper([&] {
        if (form->labProcessTitle->text() != kJoiningTitle || !joiningWrites())
            return false;
        QTest::keyClick(form->ltvTask, Qt::Key_Escape);
        pressed = true;
        return true;
    });
    QTest::keyClick(form->edtOutputFile, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(pressed) << "the job was over before Escape";

    EXPECT_EQ(statuses(*form), c.statuses);
    EXPECT_EQ(shownMessages(), c.messages) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(QFileInfo::exists(output), c.answer == Button::No);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    expectIdleWindow(*form);
    EXPECT_EQ(mouse.events, 0);
}

const EscapeCase kEscapes[] = {
    {"AnsweredYesStops", Button::Yes, QStringList(3, status::Stop),
     {"Stop (Question)", "Cancel (Information)"}},
    {"AnsweredNoGoesOn", Button::No, QStringList(3, status::Complete),
     {"Stop (Question)", "Complete (Information)"}},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobKeyboardTest,
                         ::testing::ValuesIn(kEscapes),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
