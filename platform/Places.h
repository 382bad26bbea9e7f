#pragma once

#include "base/Result.h"

#include <QString>

// Where the program finds its files and keeps the user's. Two layouts:
//
//   portable    everything in one folder beside the program (build/app/): the encoder, the
//               shipped Profiles/, the help page, the translations/ and Preferences.ini;
//   installed   <prefix>/bin/splicora, the encoder in <prefix>/lib/splicora/, the shipped files
//               in <prefix>/share/splicora/ (the install rules lay them down so).
//
// A portable folder that a file can be made in keeps the user's preferences and temp folder in
// itself, as it always has. An installed program, and a portable folder that cannot be written,
// keep them in the user's XDG folders instead. Every folder ends in a separator.
namespace platform {

// What the system says about the program's surroundings; the inputs of DecidePlaces.
struct PlaceFacts {
    QString programFolder;               // the running program's folder, absolute
    bool sharedFolderExists = false;     // <programFolder>/../share/splicora/ is a folder
    bool programFolderWritable = false;  // a file could really be made there
    // The environment's values as they are, empty when unset.
    QString home;
    QString xdgConfigHome;
    QString xdgCacheHome;
    QString xdgDataHome;
    // The desktop's folder for videos where it exists: XDG_VIDEOS_DIR, else the one that the
    // user's user-dirs.dirs names; empty for none.
    QString videosFolder{};
};

struct Places {
    QString programFolder;
    // The shipped files, never written: the profiles, the help page, the factory preferences.
    QString shippedProfilesFolder;
    QString helpFile;
    QString shippedPreferences;
    QString encoderFile;
    // Where the user's own things go.
    QString preferencesFile;
    QString defaultTempFolder;   // used when the Settings name none that can be had
    QString userProfilesFolder;  // listed with the shipped profiles; empty for none
    // Where the first output goes: the videos folder, else the home; empty when neither is
    // known (a portable folder made for a test or a tool).
    QString videosFolder{};
    // The program's translations, splicora_<language>.qm, beside the shipped files.
    QString translationsFolder{};
    bool operator==(const Places &) const = default;
};

// An installed layout: the program's folder is called "bin" and has share/splicora/ beside it.
// The name counts too: a portable folder does not become an installed one because somebody
// installed into the folder above it.
bool IsInstalledLayout(const PlaceFacts &facts);

// The places for these facts. XDG variables that are empty or not absolute count as unset
// ($HOME/.config, $HOME/.cache, $HOME/.local/share); the program's own folder under each is
// "splicora/".
Places DecidePlaces(const PlaceFacts &facts);

// A portable folder that can be written: what tests and tools that make their own application
// folder run in.
Places PortablePlaces(const QString &folder);

// The places of the program in programFolder: reads the environment, the layout around the
// folder and, for a portable folder, whether a file can be made in it (an installed program
// writes nothing into its own folder, not even that probe).
Places FindPlaces(const QString &programFolder);

// The help page in a language ("de_DE" or "de"): the page of that language beside helpFile
// ("Splicora_de.html"), the country's own before the language's, where it is there; else
// helpFile, which is English. Empty language: helpFile.
QString TranslatedHelpFile(const QString &helpFile, const QString &language);

// Makes the user's folders ready when the places are the user's XDG ones: the folder of the
// preferences file and, when that file is missing, the file itself with the shipped preferences'
// bytes (a file of the user's, writable whatever the shipped one's mode), and the default temp
// folder's parent. The temp folder itself and the profiles folder are not made. Nothing to do
// for a portable folder that keeps its preferences.
Result<void> PrepareUserFolders(const Places &places);

}  // namespace platform
