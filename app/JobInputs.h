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

// The output settings are read from output when the joining begins, the profile afresh then.
engine::JobInputs JobInputsFrom(const JobSources &sources,
                                TopSettingForm &output,
                                const prefs::Preferences &preferences);
