#pragma once

#include "platform/Desktop.h"
#include "platform/DesktopBus.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Storage.h"

#include <QDir>

#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Stand-ins for what a test must not do for real: wait for a person at a dialog, open files on
// the desktop, power the machine off, fill a disk. Each records what it was asked and answers as
// scripted.
namespace fake {

struct Message {
    QString caption;
    QString text;
    platform::Dialogs::Icon icon;
    platform::Dialogs::Buttons buttons;
    platform::Dialogs::Button defaultButton;
};

class Dialogs final : public platform::Dialogs {
public:
    // Answers to questions, in order; a question with no scripted answer gets No.
    std::deque<Button> answers;
    std::deque<QStringList> openAnswers;
    // A null text, or no scripted answer, cancels the dialog.
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;

    std::vector<Message> messages;
    // Called as each message is shown, while the program waits for the answer.
    std::function<void(const Message &)> onMessage;
    // The texts of the messages shown, in order.
    QStringList messageTexts() const {
        QStringList texts;
        for (const Message &m : messages)
            texts.append(m.text);
        return texts;
    }
    std::vector<OpenRequest> openRequests;
    std::vector<SaveRequest> saveRequests;
    std::vector<QString> folderTitles;

    Button message(QWidget *,
                   const QString &caption,
                   const QString &text,
                   Icon icon,
                   Buttons buttons,
                   Button defaultButton) override {
        messages.push_back({caption, text, icon, buttons, defaultButton});
        if (onMessage)
            onMessage(messages.back());
        if (buttons == Buttons::Ok)
            return Button::Ok;
        if (answers.empty())
            return Button::No;
        const Button answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList openFiles(QWidget *, const OpenRequest &request) override {
        openRequests.push_back(request);
        return pop(openAnswers, QStringList());
    }

    std::optional<QString> saveFile(QWidget *, const SaveRequest &request) override {
        saveRequests.push_back(request);
        return chosen(pop(saveAnswers, QString()));
    }

    std::optional<QString> selectFolder(QWidget *, const QString &title) override {
        folderTitles.push_back(title);
        return chosen(pop(folderAnswers, QString()));
    }

private:
    static std::optional<QString> chosen(const QString &answer) {
        if (answer.isNull())
            return std::nullopt;
        return answer;
    }

    template <typename T>
    static T pop(std::deque<T> &queue, T fallback) {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

class Shell final : public platform::Shell {
public:
    QStringList opened;
    void open(const QString &pathOrUrl) override { opened.append(pathOrUrl); }
};

class Power final : public platform::Power {
public:
    QString canPowerOffAnswer = QStringLiteral("yes");
    int powerOffs = 0;
    Result<QString> canPowerOff() override { return canPowerOffAnswer; }
    Result<void> powerOff() override {
        ++powerOffs;
        return {};
    }
};

// Buses that reach nobody: a machine without D-Bus, where the program's desktop services find
// no one to ask.
inline platform::Buses noBuses() {
    const auto none = [] { return QDBusConnection(QStringLiteral("splicora-no-bus")); };
    return {none, none};
}

// The file systems' real free space, except under the folders a test gives an amount of its own:
// how a test fills a disk without filling it.
class Storage final : public platform::Storage {
public:
    struct Volume {
        QString root;  // the volume holds this folder and every folder under it
        qint64 bytes;
    };
    std::vector<Volume> volumes;
    QStringList asked;  // the folders asked about, in order

    // Gives root and everything under it a file system of its own with bytes free.
    void setFree(const QString &root, qint64 bytes) { volumes.push_back({clean(root), bytes}); }

    Result<platform::FreeSpace> freeSpace(const QString &folder) override {
        asked.append(folder);
        const QString path = clean(folder);
        const Volume *best = nullptr;
        for (const Volume &v : volumes) {
            const bool under = path == v.root || path.startsWith(v.root + u'/') || v.root == "/";
            if (under && (!best || v.root.size() > best->root.size()))
                best = &v;
        }
        if (best)
            return platform::FreeSpace{QStringLiteral("fake:") + best->root, best->bytes};
        return m_real->freeSpace(folder);
    }

private:
    static QString clean(const QString &path) { return QDir::cleanPath(QDir(path).absolutePath()); }
    std::shared_ptr<platform::Storage> m_real = platform::realStorage();
};

// Installs fresh fakes for one test and keeps them reachable. The desktop's services are the
// real ones on buses that reach nobody, unless a test gives them buses of its own.
struct Platform {
    std::shared_ptr<Dialogs> dialogs = std::make_shared<Dialogs>();
    std::shared_ptr<Shell> shell = std::make_shared<Shell>();
    std::shared_ptr<Power> power = std::make_shared<Power>();
    std::shared_ptr<Storage> storage = std::make_shared<Storage>();
    platform::DesktopServices desktop = platform::busServices(noBuses());

    Platform() {
        platform::install(
            {dialogs, shell, power, storage, desktop.inhibitor, desktop.notifier, desktop.taskbar});
    }
    ~Platform() { platform::install({}); }

    // The desktop's services, power-off included, on buses (stand-ins on a private bus): the
    // stand-in of systemd-logind records the power-off instead of the fake.
    void useBuses(const platform::Buses &buses) {
        desktop = platform::busServices(buses);
        platform::install({dialogs, shell, desktop.power, storage, desktop.inhibitor,
                           desktop.notifier, desktop.taskbar});
    }
};

}  // namespace fake
