#include "widgets/OwnedDialog.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog that shows itself as the program's dialogs do: everything but its size is
// OwnedDialog's. It counts its own handlers, which run once per showing and closing.
class OwnedTestDialog final : public OwnedDialog {
public:
    explicit OwnedTestDialog(QWidget *owner) : OwnedDialog(owner) { setFixedSize(300, 200); }

    int shows = 0;
    int closes = 0;
    // Whether the owner was already disabled when FormShow ran, and still when FormClose ran.
    bool ownerDisabledInFormShow = false;
    bool ownerDisabledInFormClose = false;

private:
    void FormShow() override {
        ++shows;
        ownerDisabledInFormShow = owner() && !owner()->isEnabled();
    }
    void FormClose() override {
        ++closes;
        ownerDisabledInFormClose = owner() && !owner()->isEnabled();
    }
};

class OwnedDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_owner->setGeometry(100, 80, 798, 542);
        m_owner->show();
    }

    // Within the width of a window frame, which is not known before the first showing.
    static void expectCentredOn(const QWidget &dialog, const QWidget &owner) {
        EXPECT_LE((dialog.geometry().center() - owner.geometry().center()).manhattanLength(), 8)
            << "dialog at " << dialog.geometry().center().x() << ","
            << dialog.geometry().center().y() << ", owner at " << owner.geometry().center().x()
            << "," << owner.geometry().center().y();
    }

    std::unique_ptr<QWidget> m_owner = std::make_unique<QWidget>();
    OwnedTestDialog m_dialog{m_owner.get()};
};

TEST_F(OwnedDialogTest, OwnerIsDisabledWhileTheDialogShowsAndEnabledAfter) {
    const struct {
        const char *name;
        void (*close)(QDialog &);
    } ways[] = {
        {"Accept", [](QDialog &d) { d.accept(); }},
        {"Reject", [](QDialog &d) { d.reject(); }},
        {"TitleBar", [](QDialog &d) { d.close(); }},
        {"Hide", [](QDialog &d) { d.hide(); }},
    };
    int times = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        ++times;
        m_dialog.show();
        EXPECT_FALSE(m_owner->isEnabled());
        EXPECT_TRUE(m_dialog.isEnabled());
        // The dialog's own handlers run once each way, inside the owner's disabled time.
        EXPECT_EQ(m_dialog.shows, times);
        EXPECT_TRUE(m_dialog.ownerDisabledInFormShow);
        way.close(m_dialog);
        EXPECT_FALSE(m_dialog.isVisible());
        EXPECT_TRUE(m_owner->isEnabled());
        EXPECT_EQ(m_dialog.closes, times);
        EXPECT_TRUE(m_dialog.ownerDisabledInFormClose);
    }
}

TEST_F(OwnedDialogTest, DialogStaysAboveItsOwnerWithoutBecomingItsChild) {
    m_dialog.show();
    ASSERT_NE(m_dialog.windowHandle(), nullptr);
    ASSERT_NE(m_owner->windowHandle(), nullptr);
    EXPECT_EQ(m_dialog.windowHandle()->transientParent(), m_owner->windowHandle());
    // A child would be disabled with its owner.
    EXPECT_EQ(m_dialog.parentWidget(), nullptr);
    EXPECT_TRUE(m_dialog.isWindow());
    m_dialog.reject();
}

TEST_F(OwnedDialogTest, EachShowingCentresTheDialogOnTheOwnerWhereItIsNow) {
    m_dialog.move(0, 0);
    m_dialog.show();
    expectCentredOn(m_dialog, *m_owner);
    m_dialog.reject();

    // The owner moves, and the dialog, moved away by the user meanwhile, comes back over it.
    m_owner->move(400, 200);
    m_dialog.move(5, 5);
    m_dialog.show();
    expectCentredOn(m_dialog, *m_owner);
    m_dialog.reject();
}

TEST_F(OwnedDialogTest, WithoutAnOwnerTheDialogShowsWhereItIs) {
    OwnedTestDialog alone(nullptr);
    alone.move(30, 40);
    alone.show();
    EXPECT_EQ(alone.pos(), QPoint(30, 40));
    EXPECT_EQ(alone.windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(m_owner->isEnabled());
    alone.reject();
}

// The owner can go while the dialog shows (the program closing); closing then is harmless.
TEST_F(OwnedDialogTest, OwnerGoneBeforeTheDialogCloses) {
    m_dialog.show();
    m_owner.reset();
    m_dialog.reject();
    EXPECT_FALSE(m_dialog.isVisible());
}

}  // namespace
