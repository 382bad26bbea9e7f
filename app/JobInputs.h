#pragma once

#include "engine/Job.h"
#include "profiles/OutputOptions.h"
#include "tasks/CopyCheck.h"

#include <QString>

#include <optional>
#include <vector>

class TopSettingForm;

namespace prefs {
struct Preferences;
}

// What a job reads when Start is pressed: the window's profile and output file, the output
// settings dialog, the preferences and the program's places.
struct JobSources {
    QString defaultTempFolder;
    QString encoderPath;
    QString profileFile;    // the selected profile's file
    QString outputFile;     // the output file box's text
    QString currentFolder;  // the program's working folder, for a relative output or temp folder
    // The first row with pictures, which "Same as the first video" and "Auto" follow.
    std::optional<profiles::FirstVideo> firstVideo;
    // Every row as probing found it, for a copy: its check, its room, and its output type, which
    // follows the first row.
    std::vector<CopyClip> clips;
};

// The output's options are built from the output settings and the profile, read afresh, and
// every choice that follows the first video is made a plain number. A copy's output type follows
// the first row.
engine::JobInputs JobInputsFrom(const JobSources &sources,
                                TopSettingForm &output,
                                const prefs::Preferences &preferences);
