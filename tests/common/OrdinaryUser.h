#pragma once

// Root reads and writes what permissions forbid, and the tests run as root on CI machines. A test
// about a read or write that permissions refuse takes, for a scope, the rights of an ordinary user
// who owns its folder: as root, the folder and everything in it go to "nobody", and the process's
// real and effective user and group become nobody's, root kept as the saved ones, so that the end
// of the scope can take root back (the real ones count too: access() asks by them). As anyone
// else, nothing changes: that user is ordinary already.
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <unistd.h>

class OrdinaryUser {
public:
    explicit OrdinaryUser(const QString &folder) {
        if (geteuid() != 0)
            return;
        m_root = true;
        if (giveAway(folder) && setresgid(kNobody, kNobody, 0) == 0)
            (void)setresuid(kNobody, kNobody, 0);
    }
    ~OrdinaryUser() {
        if (m_root) {
            // The user first: only root may change the group back.
            (void)setresuid(0, 0, 0);
            (void)setresgid(0, 0, 0);
        }
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    // The process has an ordinary user's rights now.
    bool ok() const { return geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;

    static bool giveAway(const QString &folder) {
        if (lchown(QFile::encodeName(folder).constData(), kNobody, kNobody) != 0)
            return false;
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            if (lchown(QFile::encodeName(entries.next()).constData(), kNobody, kNobody) != 0)
                return false;
        }
        return true;
    }

    bool m_root = false;
};
