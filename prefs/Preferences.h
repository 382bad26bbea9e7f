#pragma once

#include "base/Result.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// Preferences.ini: every key the program reads or writes, with its type and default, and the
// order of the reads and writes. Each function opens the file afresh; writes stop at the first
// key the system refuses, with its reason ("Unable to write to <path>"), leaving the keys before
// it written. Flags are integers by the INI rules (platform/Ini.h): not 0 is on.
//
// [Main] for the main window:
//   key              type  missing
//   "Version"        text  "2.0"  read at start-up: the version in the window title
//   "Profile"        int   0      read at the first showing: the profile to select (-1: none);
//                                 written when the window closes, first
//   "Output File"    text  empty  read at start-up: the output file; written at close, second
//
// The Settings dialog's keys, in this order in every read and write (one table in
// Preferences.cpp); [Main] is read and written, [Default] only read, by Load Default:
//   key              type  missing in [Main]          missing in [Default]
//   "Output File"    text  empty                      empty
//   "Temp Dir"       text  the default temp folder    not read: the folder stays as it is
//   "Auto Open Dir"  flag  on                         off
//   "Auto Exit"      flag  off                        off
//   "Auto Turn Off"  flag  off                        off
//   "Ask"            flag  on                         on
//   "Overwrite"      flag  off                        off
//   "Rename"         flag  off                        off
//   "One Pass"       flag  off                        off
//   "Even Loudness"  flag  off                        off
//   "Fade Joints"    flag  off                        off
// The three policy flags then select their buttons as ApplyPolicyKeys says.
//
// The main window as it was left, in [Main], written when the window closes, after the two keys
// above; [Default] holds what Load Default puts back:
//   key                 type  missing
//   "Window Left"       int   none: the window at the middle of the screen (all four are needed)
//   "Window Top"        int
//   "Window Width"      int
//   "Window Height"     int
//   "Window Maximized"  flag  off
//   "Column Widths"     text  empty: the list's own; else the four widths, "392,136,120,152"
//   "Open Folder"       text  empty: the dialog's own; the folder of the files chosen last
//   "Add Folder"        text  empty: the dialog's own; the folder chosen last
//   "Save Folder"       text  empty: the dialog's own; the folder of the output chosen last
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
inline const QString FadeJoints = QStringLiteral("Fade Joints");
inline const QString WindowLeft = QStringLiteral("Window Left");
inline const QString WindowTop = QStringLiteral("Window Top");
inline const QString WindowWidth = QStringLiteral("Window Width");
inline const QString WindowHeight = QStringLiteral("Window Height");
inline const QString WindowMaximized = QStringLiteral("Window Maximized");
inline const QString ColumnWidths = QStringLiteral("Column Widths");
inline const QString OpenFolder = QStringLiteral("Open Folder");
inline const QString AddFolder = QStringLiteral("Add Folder");
inline const QString SaveFolder = QStringLiteral("Save Folder");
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

// The eleven values of the Settings dialog, also what a job reads of them.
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
    // The picture fades through black and the sound out and in at every joint.
    bool fadeJoints = false;
    bool operator==(const Preferences &) const = default;
};

// [Main] "Version".
QString ReadVersion(const QString &iniFile);

// The Settings dialog's keys from [Main]; a missing "Temp Dir" gives defaultTempFolder.
Preferences ReadMain(const QString &iniFile, const QString &defaultTempFolder);
// The same keys into [Main], from the same values.
Result<void> WriteMain(const QString &iniFile, const Preferences &values);

// "Load Default": the Settings dialog's keys from [Default] over current, but the temp folder,
// which keeps its value.
Preferences ReadDefault(const QString &iniFile, const Preferences &current);

// [Main] "Profile": the profile to select when the main window is first shown; none when the
// key is not there (a first start), 0 for a value that is no number.
std::optional<int> ReadProfileIndex(const QString &iniFile);
// [Main] "Output File": the main window's output file at start-up; none when the key is not
// there (a first start).
std::optional<QString> ReadOutputFile(const QString &iniFile);
// When the main window closes: [Main] "Profile" (-1 for no selection), then "Output File".
Result<void> WriteOnClose(const QString &iniFile, int profileIndex, const QString &outputFile);

// The main window as it was left, and where its file dialogs were last.
struct WindowState {
    std::optional<QRect> place;  // the window's frame as placed; none: centred, its own size
    bool maximized = false;
    QList<int> columns;  // the list's four column widths; empty: the list's own
    QString openFolder;
    QString addFolder;
    QString saveFolder;
    bool operator==(const WindowState &) const = default;
};

// The window's keys of section ([Main] at start, [Default] for Load Default). A place needs all
// four numbers, each a number, and a size of at least one pixel; the widths all four, none
// negative.
WindowState ReadWindow(const QString &iniFile, const QString &section = kMainSection);
// The window's keys into [Main]; an unknown place or widths are written as empty values.
Result<void> WriteWindow(const QString &iniFile, const WindowState &state);

// Where a window left at place goes on the screens there are now (each screen's available
// area): where it was, when its title bar's middle is on one of them, made to fit that screen;
// else, and without a place, at the middle of the first screen at its size (fitted). The first
// screen is the primary one.
QRect PlaceOnScreens(const std::optional<QRect> &place,
                     const QSize &size,
                     const QList<QRect> &screens);

}  // namespace prefs
