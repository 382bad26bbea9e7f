#pragma once

#include "engine/Job.h"
#include "profiles/OutputOptions.h"

#include <QString>

#include <optional>

class TopSettingForm;

namespace prefs {
struct Preferences;
}

// What a job reads when Start is pressed: the window's profile and output file, the output
// settings dialog, the preferences and the program's places.
struct JobSources {
    QString defaultTempFolder;
    QString encoderPath;
    QString profileFile;  // the selected profile's file
    QString outputFile;   // the output file box's text
    // The first row with pictures, which "Same as the first video" and "Auto" follow.
    std::optional<profiles::FirstVideo> firstVideo;
};

// The output's options are built from the output settings and the profile, read afresh, and
// every choice that follows the first video is made a plain number.
engine::JobInputs JobInputsFrom(const JobSources &sources,
                                TopSettingForm &output,
                                const prefs::Preferences &preferences);
