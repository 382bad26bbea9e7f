/*
 * Copies what a job needs from the window's sources, the output settings dialog and the
 * preferences into one engine::JobInputs. The output options come from the dialog's fields and the
 * profile file, with choices resolved against the first video.
 */
#include "app/JobInputs.h"

#include "platform/Paths.h"
#include "prefs/Preferences.h"
#include "profiles/OutputOptions.h"
#include "profiles/OutputSettings.h"

engine::JobInputs JobInputsFrom(const JobSources &sources,
                                TopSettingForm &output,
                                const prefs::Preferences &preferences) {
    engine::JobInputs inputs;
    inputs.output = profiles::ResolveChoices(
        profiles::BuildOutputOptions(output.fields(), sources.profileFile), sources.firstVideo);
    // Typed as a relative path, the temp folder is taken from the working folder in full, as the
    // output file is: the intermediates reach the encoder as full paths.
    inputs.tempFolder = platform::FullPath(preferences.tempDir, sources.currentFolder);
    inputs.defaultTempFolder = sources.defaultTempFolder;
    inputs.encoderPath = sources.encoderPath;
    inputs.outputFile = sources.outputFile;
    inputs.currentFolder = sources.currentFolder;
    inputs.outputExt = output.outputExt();
    inputs.clips = sources.clips;
    // For a copy, the output type follows the first clip, with a dot put in front. With no clips,
    // the dialog's type stays.
    if (inputs.output.copy && !sources.clips.empty())
        inputs.outputExt = u'.' + CopyOutputTypeOf(sources.clips.front());
    // Ask takes precedence over rename; with neither set, the existing file is overwritten.
    inputs.overwrite = preferences.policy.ask      ? engine::OverwritePolicy::Ask
                       : preferences.policy.rename ? engine::OverwritePolicy::Rename
                                                   : engine::OverwritePolicy::Overwrite;
    inputs.turnOff = preferences.turnOff;
    inputs.exitProgram = preferences.exit;
    inputs.openFolder = preferences.openDir;
    inputs.onePass = preferences.onePass;
    inputs.evenLoudness = preferences.evenLoudness;
    inputs.fadeJoints = preferences.fadeJoints;
    return inputs;
}
