#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Profile files written by the tests into a fresh folder.
class ProfileFolder {
public:
    ProfileFolder() { EXPECT_TRUE(m_dir.isValid()); }

    // Writes the file name (created or replaced) and returns its path.
    QString write(const QString &name, const QByteArray &text) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
