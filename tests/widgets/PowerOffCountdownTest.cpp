// The countdown before power-off: how each way of closing it decides, and what it says.
#include "widgets/PowerOffCountdown.h"

#include "../common/QtPrinters.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using namespace std::chrono_literals;

// One way of closing the running countdown, and the result the dialog must end with.
struct CloseCase {
    const char *name;
    std::function<void(PowerOffCountdown &)> act;
    int result;
};

std::ostream &operator<<(std::ostream &os, const CloseCase &c) {
    return os << c.name;
}

class CountdownClose : public testing::TestWithParam<CloseCase> {};

// Only running out turns the computer off: every key and button a person reaches for keeps it on.
TEST_P(CountdownClose, DecidesByHowItCloses) {
    const CloseCase &c = GetParam();
    QWidget owner;
    owner.show();
    // Sixty one-second counts, so the dialog cannot run out and accept during the test.
    PowerOffCountdown dialog(&owner, 60, 1s);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    c.act(dialog);
    // A click or a key closes the dialog at once, so finished has already fired; otherwise the
    // test waits for it.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_FALSE(dialog.isVisible());
}

// Enter must reject as well, since the Cancel button is the dialog's default button.
const CloseCase kCloses[] = {
    {"CancelButton", [](PowerOffCountdown &d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); },
     QDialog::Rejected},
    {"Escape", [](PowerOffCountdown &d) { QTest::keyClick(&d, Qt::Key_Escape); },
     QDialog::Rejected},
    {"Enter", [](PowerOffCountdown &d) { QTest::keyClick(&d, Qt::Key_Return); }, QDialog::Rejected},
    {"TitleBarClose", [](PowerOffCountdown &d) { d.close(); }, QDialog::Rejected},
};
// Each case's name becomes its test name, so the names must stay letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, CountdownClose, testing::ValuesIn(kCloses), [](const auto &info) {
    return std::string(info.param.name);
});

TEST(PowerOffCountdown, CountsEverySecondDownThenAccepts) {
    QWidget owner;
    owner.show();
    // Three counts 40 ms apart keep the test short; exec returns only after the last tick accepts.
    PowerOffCountdown dialog(&owner, 3, 40ms);
    EXPECT_EQ(dialog.windowTitle(), "Turn Off");
    EXPECT_EQ(dialog.labCountdown->text(),
              "The joining is complete. The computer will turn off in 3 seconds.");
    // The starting values are taken before exec, then one more of each on every bar change.
    QStringList texts{dialog.labCountdown->text()};
    QList<int> bars{dialog.pgbCountdown->value()};
    QObject::connect(dialog.pgbCountdown, &QProgressBar::valueChanged, [&](int value) {
        // showRemaining sets the label before the bar, so this reads the text of the same count.
        texts.append(dialog.labCountdown->text());
        bars.append(value);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.remaining(), 0);
    EXPECT_EQ(bars, QList<int>({3, 2, 1, 0}));
    EXPECT_EQ(texts, QStringList({PowerOffCountdown::text(3), PowerOffCountdown::text(2),
                                  PowerOffCountdown::text(1), PowerOffCountdown::text(0)}));
    // Only one second takes the singular form; every other count, zero included, uses the plural.
    EXPECT_EQ(PowerOffCountdown::text(1),
              "The joining is complete. The computer will turn off in 1 second.");
}

}  // namespace
