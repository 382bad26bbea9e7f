#pragma once

#include "platform/Desktop.h"
#include "platform/DesktopBus.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Storage.h"

#include <QDir>

#include <QStringList>

#include <algorithm>
#include <chrono>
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
    std::vector<QString> folderStarts;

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

    std::optional<QString> selectFolder(QWidget *,
                                        const QString &title,
                                        const QString &initialFolder) override {
        folderTitles.push_back(title);
        folderStarts.push_back(initialFolder);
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

// Answers at once, before the request returns.
class Power final : public platform::Power {
public:
    QString canPowerOffAnswer = QStringLiteral("yes");
    int powerOffs = 0;
    void canPowerOff(platform::Answer<QString> answered) override { answered(canPowerOffAnswer); }
    void powerOff(platform::Answer<void> answered) override {
        ++powerOffs;
        answered({});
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

// How the program's calls into its desktop services went: how long they took to return (the time
// the window gave the desktop, for the job goes on without the answers), and which locks came.
struct DesktopCalls {
    int calls = 0;
    std::chrono::nanoseconds inside{0};  // all calls together
    std::chrono::nanoseconds longest{0};
    int locksTaken = 0;  // locks whose answer came while their guard lived

    // Counts the time from now until the end of the scope as one call.
    struct Timing {
        DesktopCalls &calls;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ~Timing() {
            const std::chrono::nanoseconds spent = std::chrono::steady_clock::now() - start;
            ++calls.calls;
            calls.inside += spent;
            calls.longest = std::max(calls.longest, spent);
        }
    };
};

// The real services, each call timed; letting a lock go is a call too.
class TimedGuard final : public platform::SleepGuard {
public:
    TimedGuard(std::unique_ptr<platform::SleepGuard> guard, std::shared_ptr<DesktopCalls> calls)
        : m_guard(std::move(guard)), m_calls(std::move(calls)) {}
    ~TimedGuard() override {
        DesktopCalls::Timing timing{*m_calls};
        m_guard.reset();
    }

private:
    std::unique_ptr<platform::SleepGuard> m_guard;
    std::shared_ptr<DesktopCalls> m_calls;
};

class TimedInhibitor final : public platform::SleepInhibitor {
public:
    TimedInhibitor(std::shared_ptr<platform::SleepInhibitor> real,
                   std::shared_ptr<DesktopCalls> calls)
        : m_real(std::move(real)), m_calls(std::move(calls)) {}
    std::unique_ptr<platform::SleepGuard> inhibit(const QString &who,
                                                  const QString &why,
                                                  platform::Answer<void> taken) override {
        DesktopCalls::Timing timing{*m_calls};
        auto heard = [calls = m_calls, taken](const Result<void> &outcome) {
            calls->locksTaken += outcome ? 1 : 0;
            taken(outcome);
        };
        return std::make_unique<TimedGuard>(m_real->inhibit(who, why, heard), m_calls);
    }

private:
    std::shared_ptr<platform::SleepInhibitor> m_real;
    std::shared_ptr<DesktopCalls> m_calls;
};

class TimedNotifier final : public platform::Notifier {
public:
    TimedNotifier(std::shared_ptr<platform::Notifier> real, std::shared_ptr<DesktopCalls> calls)
        : m_real(std::move(real)), m_calls(std::move(calls)) {}
    void notify(const QString &summary, const QString &body, platform::Answer<void> sent) override {
        DesktopCalls::Timing timing{*m_calls};
        m_real->notify(summary, body, std::move(sent));
    }

private:
    std::shared_ptr<platform::Notifier> m_real;
    std::shared_ptr<DesktopCalls> m_calls;
};

class TimedTaskbar final : public platform::TaskbarEntry {
public:
    TimedTaskbar(std::shared_ptr<platform::TaskbarEntry> real, std::shared_ptr<DesktopCalls> calls)
        : m_real(std::move(real)), m_calls(std::move(calls)) {}
    void showProgress(std::optional<double> fraction) override {
        DesktopCalls::Timing timing{*m_calls};
        m_real->showProgress(fraction);
    }

private:
    std::shared_ptr<platform::TaskbarEntry> m_real;
    std::shared_ptr<DesktopCalls> m_calls;
};

class TimedPower final : public platform::Power {
public:
    TimedPower(std::shared_ptr<platform::Power> real, std::shared_ptr<DesktopCalls> calls)
        : m_real(std::move(real)), m_calls(std::move(calls)) {}
    void canPowerOff(platform::Answer<QString> answered) override {
        DesktopCalls::Timing timing{*m_calls};
        m_real->canPowerOff(std::move(answered));
    }
    void powerOff(platform::Answer<void> answered) override {
        DesktopCalls::Timing timing{*m_calls};
        m_real->powerOff(std::move(answered));
    }

private:
    std::shared_ptr<platform::Power> m_real;
    std::shared_ptr<DesktopCalls> m_calls;
};

inline platform::DesktopServices timed(const platform::DesktopServices &real,
                                       const std::shared_ptr<DesktopCalls> &calls) {
    return {std::make_shared<TimedInhibitor>(real.inhibitor, calls),
            std::make_shared<TimedNotifier>(real.notifier, calls),
            std::make_shared<TimedTaskbar>(real.taskbar, calls),
            std::make_shared<TimedPower>(real.power, calls)};
}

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
    // stand-in of systemd-logind records the power-off instead of the fake. Their calls are
    // timed in desktopCalls.
    std::shared_ptr<DesktopCalls> desktopCalls = std::make_shared<DesktopCalls>();
    void useBuses(const platform::Buses &buses) {
        desktop = timed(platform::busServices(buses), desktopCalls);
        platform::install({dialogs, shell, desktop.power, storage, desktop.inhibitor,
                           desktop.notifier, desktop.taskbar});
    }
};

}  // namespace fake
