// The real main window with the real encoder, the shipped profiles and clips made once per test
// run: what the whole-job, shipped-profile and profile-selection tests share. Only the message
// boxes, the shell and power-off are stand-ins.
#pragma once

#include "app/Main.h"

#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"
#include "../common/Watcher.h"
#include "base/RowStatus.h"
#include "platform/Ini.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"
#include "tasks/ItemData.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

namespace mainjob {

using Icon = platform::Dialogs::Icon;

inline const QString kEncoder = QStringLiteral(SPLICORA_APP_DIR "/asapi.dll");
inline const QString kProfiles = QStringLiteral(SPLICORA_APP_DIR "/Profiles");
inline const QString kJoiningTitle = QStringLiteral("Final Step: Joining all files...");
inline const QString kOnePassTitle = QStringLiteral("Joining in one pass:");
// The task list's Status column.
inline constexpr int kStatusColumn = 3;

inline QString clip(const char *name) {
    return media::path("job/") + QLatin1String(name);
}

// The processes this test program has started and not yet reaped.
inline QStringList childProcesses() {
    QStringList children;
    const QString self = QString::number(getpid());
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(stat.readAll());
        // pid (name) state ppid ...; the name may hold blanks, so read after its ')'.
        const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self)
            children.append(text.section(' ', 0, 1));
    }
    return children;
}

// What a job has left running. The rows' pictures, key frames and lengths are made beside it, at
// a low priority, as the window pleases: under a loaded machine such a run may take its time,
// and none of them counts, nor does one caught between its fork and its exec, which still reads
// as this program, or one that has ended and waits for its worker to reap it, which reads as
// nothing.
inline QStringList jobChildren() {
    const auto commandLine = [](const QString &pid) {
        QFile file("/proc/" + pid + "/cmdline");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray self = commandLine(QStringLiteral("self"));
    QStringList left;
    for (const QString &child : childProcesses()) {
        const QByteArray line = commandLine(child.section(' ', 0, 0));
        const QList<QByteArray> arguments = line.split('\0');
        const bool picture = arguments.size() > 1 &&
                             (arguments[1] == "-picture" || arguments[1] == "-keyframe" ||
                              arguments[1] == "-length" || arguments[1] == "-questions");
        if (!picture && line != self && !line.isEmpty())
            left.append(child);
    }
    return left;
}

struct Settings {
    bool ask = false;
    bool overwrite = true;
    bool rename = false;
    bool openDir = true;
    bool exit = false;
    bool turnOff = false;
    bool onePass = false;
    bool fadeJoints = false;
};

class MainJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::exists(kEncoder)) << "build the encoder first";
        ASSERT_TRUE(QDir().mkpath(path("out")));
        for (const QString &name : QDir(kProfiles).entryList({"*.bpf"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(kProfiles + '/' + name, m_app.path() + "Profiles/" + name));
        ASSERT_TRUE(QFile::link(kEncoder, encoderPath()));
    }

    QString path(const QString &name) const { return m_dir.path() + '/' + name; }
    QString encoderPath() const { return m_app.path() + "asapi.dll"; }
    // Everything in the folder, folders and hidden files too.
    QStringList entries(const QString &folder) const {
        return QDir(path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QStringList tempFiles() const { return entries("temp"); }
    QStringList outFiles() const { return entries("out"); }
    // The joining's run is under way: its hidden partial file beside the output holds bytes.
    bool joiningWrites() const {
        for (const QString &name : outFiles()) {
            if (name.startsWith('.') && name.contains(".partial.") &&
                QFileInfo(path("out/" + name)).size() > 0)
                return true;
        }
        return false;
    }

    // The preferences file the window starts with: the temp folder inside the test's folder.
    void writePreferences(const Settings &s) {
        auto flag = [](bool on) { return on ? "1" : "0"; };
        m_app.writePreferences(QStringLiteral("[Main]\nVersion=2.0\nTemp Dir=%1\n"
                                              "Auto Open Dir=%2\nAuto Exit=%3\nAuto Turn Off=%4\n"
                                              "Ask=%5\nOverwrite=%6\nRename=%7\nOne Pass=%8\n"
                                              "Fade Joints=%9\n")
                                   .arg(path("temp"), flag(s.openDir), flag(s.exit),
                                        flag(s.turnOff), flag(s.ask), flag(s.overwrite),
                                        flag(s.rename), flag(s.onePass), flag(s.fadeJoints))
                                   .toUtf8());
    }

    // The window as the program starts it, with the files on its command line and the named
    // profile remembered from the last run; shown, so the profile is selected and loaded.
    std::unique_ptr<TMainForm> startWindow(const QString &profile,
                                           const QStringList &files,
                                           const Settings &settings = {}) {
        writePreferences(settings);
        auto form = std::make_unique<TMainForm>(m_app.path(), files);
        // The power-off countdown as it runs, at a test's pace.
        form->setPowerOffCountdown(3, std::chrono::milliseconds(20));
        const int index = form->cmbProfile->findText(profile);
        EXPECT_GE(index, 0) << profile.toStdString();
        EXPECT_TRUE(platform::ini::writeString(m_app.preferences(), "Main", "Profile",
                                               QString::number(index)));
        form->CreateDialogs();
        form->show();
        EXPECT_EQ(form->cmbProfile->currentText(), profile);
        EXPECT_EQ(form->ltvTask->topLevelItemCount(), files.size());
        return form;
    }

    // Small frames keep the encoder quick where the profile's own size is not the point.
    static void smallFrames(TMainForm &form) {
        form.opSettingForm->rdbManualSize->setChecked(true);
        form.opSettingForm->edtWidth->setText("160");
        form.opSettingForm->edtHeight->setText("120");
    }

    // The classic choices in a profile for today's clips: 640x480 from the list, 30 frames a
    // second; for tests about what a job or a note does at a known frame.
    static void classicFrame(TMainForm &form) {
        TopSettingForm &dialog = *form.opSettingForm;
        dialog.cmbVideoSize->setCurrentIndex(dialog.cmbVideoSize->findText("640 x 480 (VGA)"));
        ASSERT_GE(dialog.cmbVideoSize->currentIndex(), 0);
        dialog.cmbFrameRate->setCurrentIndex(dialog.cmbFrameRate->findText("30 (classic)"));
        ASSERT_GE(dialog.cmbFrameRate->currentIndex(), 0);
        // The window works the changes into the rows' notes once it handles its events.
        QCoreApplication::processEvents();
    }

    static QStringList statuses(const TMainForm &form) {
        QStringList result;
        for (int i = 0; i < form.ltvTask->topLevelItemCount(); ++i)
            result.append(form.ltvTask->topLevelItem(i)->text(kStatusColumn));
        return result;
    }

    // The messages in full, for failure output.
    QStringList messageTexts() const {
        QStringList texts;
        for (const fake::Message &m : m_fakes.dialogs->messages)
            texts.append(m.caption + ": " + m.text);
        return texts;
    }

    // The kind of each message shown, as its caption and icon, e.g. "Complete (Information)".
    // The texts come from the job and are checked word for word in tests/engine; a window test
    // checks that the right kind of message reached the person.
    QStringList shownMessages() const {
        QStringList kinds;
        for (const fake::Message &m : m_fakes.dialogs->messages)
            kinds.append(m.caption + " (" + iconName(m.icon) + ")");
        return kinds;
    }
    static QString iconName(Icon icon) {
        switch (icon) {
            case Icon::None:
                return "no icon";
            case Icon::Information:
                return "Information";
            case Icon::Question:
                return "Question";
            case Icon::Warning:
                return "Warning";
            case Icon::Critical:
                return "Critical";
        }
        return "?";
    }

    // The window looks as before the job: list controls on, Stop off, the output area back.
    static void expectIdleWindow(const TMainForm &form) {
        for (const QToolButton *button :
             {form.tbtnAddFile, form.tbtnAddDir, form.tbtnUp, form.tbtnDown, form.tbtnRemove,
              form.tbtnClear, form.tbtnStart, form.tbtnSetting}) {
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        }
        EXPECT_FALSE(form.tbtnStop->isEnabled());
        EXPECT_TRUE(form.ltvTask->isEnabled());
        EXPECT_FALSE(form.panBottomCenter->isHidden());
        EXPECT_TRUE(form.panBottomLeft->isHidden());
    }

    static void pressStart(TMainForm &form) {
        ASSERT_TRUE(form.tbtnStart->isEnabled());
        QTest::mouseClick(form.tbtnStart, Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    fake::Platform m_fakes;
    AppFolder m_app;
};

// The names of the profiles in the built application folder, in name order.
inline QStringList shippedProfiles() {
    QStringList names;
    for (const QString &file : QDir(kProfiles).entryList({"*.bpf"}, QDir::Files))
        names.append(QFileInfo(file).completeBaseName());
    return names;
}

// The profile that joins the videos as they are, without re-encoding.
inline const QString kCopyProfile = QStringLiteral("Keep as they are (no re-encoding)");

// The shipped profiles that encode, in name order: all but the copy.
inline QStringList encodingProfiles() {
    QStringList names = shippedProfiles();
    names.removeAll(kCopyProfile);
    return names;
}

}  // namespace mainjob
