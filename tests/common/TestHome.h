#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A home folder of one test's own: HOME points into a fresh temporary folder and the XDG base
// variables are unset, so that every place the program derives from them is the test's; all
// four are put back as they were when the object goes.
class TestHome {
public:
    TestHome() {
        EXPECT_TRUE(m_dir.isValid());
        for (const char *name : kVariables)
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", home().toUtf8());
        for (const char *name : kVariables) {
            if (QByteArray(name) != "HOME")
                qunsetenv(name);
        }
    }
    ~TestHome() {
        for (const Saved &s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    // The test's folder, without a last separator; the home is its "home" (made by whoever
    // writes there first).
    QString root() const { return m_dir.path(); }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    // Sets an XDG variable, e.g. "XDG_CONFIG_HOME", for the rest of the test.
    static void set(const char *name, const QString &value) { qputenv(name, value.toUtf8()); }

private:
    static constexpr const char *kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                                 "XDG_DATA_HOME", "XDG_VIDEOS_DIR"};
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Saved> m_saved;
    QTemporaryDir m_dir;
};
