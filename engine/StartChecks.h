#pragma once

#include "base/Result.h"
#include "engine/SpaceEstimate.h"
#include "platform/Dialogs.h"
#include "tasks/CopyCheck.h"

#include <QString>

#include <optional>
#include <vector>

// The checks that Start makes before a job begins.
namespace engine {

// What happens to an output file that already exists.
enum class OverwritePolicy { Ask, Overwrite, Rename };

enum class Focus { None, TaskList, OutputFile };

struct StartCheckInput {
    int rowCount = 0;
    QString outputFile;  // the text of the output file box
    QString outputExt;   // "." and the profile's type
    OverwritePolicy overwrite = OverwritePolicy::Ask;
    // The videos are joined as they are: the rows must match (CheckCopy), in list order.
    bool copy = false;
    std::vector<CopyClip> clips{};
    // The folder the program was started in, from which a relative output file is taken; empty
    // leaves the text as it is.
    QString currentFolder{};
};

// A message that Start shows, and where the focus goes when Start ends with it.
struct StartMessage {
    QString caption;
    QString text;
    platform::Dialogs::Icon icon = platform::Dialogs::Icon::None;
    Focus focusAfter = Focus::None;
};

// What every outcome of the checks carries.
struct StartCheckState {
    // The focus goes to the task list once the first check has passed, whatever follows.
    bool focusTaskList = false;
    // The output file's text after the checks: a full path (a relative one taken from the
    // current folder), the extension appended where needed. The box shows it even when a later
    // check refuses.
    QString outputFile;
};

// The checks passed; with a question, the job goes on only when it is answered Yes.
struct StartGo : StartCheckState {
    std::optional<StartMessage> question;
};

// A check refused: its message is shown with OK, then the focus moves and Start ends.
struct StartRefusal : StartCheckState {
    StartMessage message;
};

// The refusal of a copy whose clips do not match: the first clip that differs, how, and what to
// do instead.
StartMessage CopyRefusal(const CopyMismatch &mismatch);

// Runs the checks in their order against the file system. A copy of clips that do not match is
// refused once the output file is known to be possible, before its overwrite question.
Result<StartGo, StartRefusal> CheckStart(const StartCheckInput &input);

// The output text with outputExt appended when the file name's own extension differs from it
// (only the letters A to Z compared without regard to case).
QString WithOutputExt(const QString &outputFile, const QString &outputExt);

struct FolderCheckInput {
    QString outputFile;  // as the job will write it: the extension already appended
    QString tempSetting;
    QString defaultTempFolder;  // ends in a separator
    SpaceNeeds needs;
};

// The checks that follow CheckStart's, before any file of the job is written: a file can be
// made in the output folder and in the temp folder (prepared as the job prepares it), and each
// has room for what goes there; one file system that holds both must have room for both. The
// refusal's message names the folder and what is missing.
Result<void, StartMessage> CheckFolders(const FolderCheckInput &input);

}  // namespace engine
