#pragma once

#include "platform/Dialogs.h"

#include <QString>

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
};

struct StartCheckResult {
    enum class Outcome {
        Refused,  // a message box with OK, then the focus goes to focusAfter and Start ends
        Ask,      // a Yes/No question; No refuses like above, Yes goes on
        Proceed,
    };
    Outcome outcome = Outcome::Proceed;
    QString caption;
    QString text;
    platform::Dialogs::Icon icon = platform::Dialogs::Icon::None;
    // Where the focus goes once the first check has passed, whatever follows.
    bool focusTaskList = false;
    // Where the focus goes when Start ends here.
    Focus focusAfter = Focus::None;
    // The output file's text after the checks: the extension appended where needed. The box
    // shows it even when a later check refuses.
    QString outputFile;
};

// Runs the checks in their order against the file system.
StartCheckResult CheckStart(const StartCheckInput &input);

// The output text with outputExt appended when the file name's own extension differs from it
// (only the letters A to Z compared without regard to case).
QString WithOutputExt(const QString &outputFile, const QString &outputExt);

}  // namespace engine
