#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh application folder for one test, with its own Preferences.ini and an empty Profiles
// folder; never the built one, which carries whatever the last run saved.
class AppFolder {
public:
    // The file as installed: [Main] with the version, [Default] with the factory values.
    static constexpr const char *kInstalledPreferences =
        "[Main]\nVersion=2.0\n\n[Default]\nOutput File=\nAuto Open Dir=1\nAuto Exit=0\n"
        "Auto Turn Off=0\nAsk=1\nOverwrite=0\nRename=0\n";

    explicit AppFolder(const QByteArray &preferences = kInstalledPreferences) {
        EXPECT_TRUE(m_dir.isValid());
        m_path = m_dir.path() + u'/';
        if (!preferences.isNull())
            writePreferences(preferences);
        EXPECT_TRUE(QDir().mkdir(m_path + "Profiles"));
    }

    // Ends in a separator.
    const QString &path() const { return m_path; }
    QString preferences() const { return m_path + QStringLiteral("Preferences.ini"); }

    void writePreferences(const QByteArray &contents) const {
        QFile file(preferences());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    QByteArray readPreferences() const {
        QFile file(preferences());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
