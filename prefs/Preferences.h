#pragma once

#include "base/Result.h"

#include <QString>

// Preferences.ini: every key the program reads or writes, with its type and default, and the
// order of the reads and writes. Each function opens the file afresh; writes stop at the first
// key the system refuses, with its reason ("Unable to write to <path>"), leaving the keys before
// it written.
namespace prefs {

inline const QString kMainSection = QStringLiteral("Main");
inline const QString kDefaultSection = QStringLiteral("Default");

namespace key {
inline const QString Version = QStringLiteral("Version");
inline const QString Profile = QStringLiteral("Profile");
inline const QString OutputFile = QStringLiteral("Output File");
inline const QString TempDir = QStringLiteral("Temp Dir");
inline const QString AutoOpenDir = QStringLiteral("Auto Open Dir");
inline const QString AutoExit = QStringLiteral("Auto Exit");
inline const QString AutoTurnOff = QStringLiteral("Auto Turn Off");
inline const QString Ask = QStringLiteral("Ask");
inline const QString Overwrite = QStringLiteral("Overwrite");
inline const QString Rename = QStringLiteral("Rename");
inline const QString OnePass = QStringLiteral("One Pass");
inline const QString EvenLoudness = QStringLiteral("Even Loudness");
}  // namespace key

// The three overwrite policy buttons, at most one of them selected. None selected behaves like
// overwrite: no question and no renaming.
struct OverwritePolicy {
    bool ask = false;
    bool overwrite = false;
    bool rename = false;
    bool operator==(const OverwritePolicy &) const = default;
};

// The policy keys as the buttons take them, in the order "Ask", "Overwrite", "Rename": a true
// value selects its button and clears the other two, a false one clears only its own. So the
// last true key wins, and with none true no button is selected.
OverwritePolicy ApplyPolicyKeys(bool ask, bool overwrite, bool rename);

// The ten values of the Settings dialog, also what a job reads of them.
struct Preferences {
    QString outputFile;
    QString tempDir;
    bool openDir = true;
    bool exit = false;
    bool turnOff = false;
    OverwritePolicy policy{true, false, false};
    // One encoder run reads the sources and writes the output, instead of an intermediate file
    // per source and a joining run.
    bool onePass = false;
    // Every input's loudness is measured and evened out in the output.
    bool evenLoudness = false;
    bool operator==(const Preferences &) const = default;
};

// [Main] "Version", default "2.0".
QString ReadVersion(const QString &iniFile);

// [Main] "Output File", "Temp Dir" (default defaultTempFolder), "Auto Open Dir", "Auto Exit",
// "Auto Turn Off", "Ask", "Overwrite", "Rename", "One Pass", "Even Loudness" (both default
// false), in this order.
Preferences ReadMain(const QString &iniFile, const QString &defaultTempFolder);
// The same ten keys, from the same values, in the same order.
Result<void> WriteMain(const QString &iniFile, const Preferences &values);

// "Load Default": [Default] "Output File", "Auto Open Dir" (default false, unlike [Main]),
// "Auto Exit", "Auto Turn Off", "Ask", "Overwrite", "Rename", "One Pass", "Even Loudness" (both
// default false) over current; the temp folder is not among them and keeps its value.
Preferences ReadDefault(const QString &iniFile, const Preferences &current);

// [Main] "Profile", default 0: the profile to select when the main window is first shown.
int ReadProfileIndex(const QString &iniFile);
// [Main] "Output File", default empty: the main window's output file at start-up.
QString ReadOutputFile(const QString &iniFile);
// When the main window closes: [Main] "Profile" (-1 for no selection), then "Output File".
Result<void> WriteOnClose(const QString &iniFile, int profileIndex, const QString &outputFile);

}  // namespace prefs
