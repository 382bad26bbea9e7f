#pragma once

#include "engine/Job.h"

#include <QString>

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
};

// The output's options are built from the output settings and the profile, read afresh.
engine::JobInputs JobInputsFrom(const JobSources &sources,
                                TopSettingForm &output,
                                const prefs::Preferences &preferences);
