#pragma once

#include "platform/Files.h"
#include "tasks/Trim.h"

#include <QString>

#include <optional>

class QWidget;

namespace engine {

// What a job needs of the main window. TMainForm implements it over its controls; tests
// implement it as a recorder.
class JobView {
public:
    virtual ~JobView() = default;

    // The task list, rows counted from 0 at the top.
    virtual int rowCount() const = 0;
    virtual QString rowFile(int row) const = 0;  // the row's InputFile
    // Its LengthSeconds: none when the row's play time is not known.
    virtual std::optional<double> rowLengthSeconds(int row) const = 0;
    virtual void setRowStatus(int row, const QString &status) = 0;
    // The row's file as it was when it was added; none when that is not known.
    virtual std::optional<platform::files::FileStamp> rowStamp(int row) const {
        (void)row;
        return std::nullopt;
    }
    // The part of the row's clip that is joined; none when the whole clip is.
    virtual std::optional<ClipTrim> rowTrim(int row) const {
        (void)row;
        return std::nullopt;
    }

    // The progress area.
    virtual void setProcessTitle(const QString &text) = 0;    // labProcessTitle
    virtual void setConvertingFileVisible(bool visible) = 0;  // labConvertingFile
    virtual void setConvertingFile(const QString &fileName) = 0;
    // A bar's position (0..100) and the text of the label beside it ("42%").
    virtual void setCurrentProgress(int position, const QString &label) = 0;  // pgbCurrent
    virtual void setTotalProgress(int position, const QString &label) = 0;    // pgbTotal
    virtual void setClockTexts(const QString &elapsed, const QString &remaining) = 0;
    // True: the progress panel replaces the profile and output file panel; false: back again.
    virtual void showProgressArea(bool progress) = 0;
    // The latest chunk of the encoder's output, whole (Memo1, never shown).
    virtual void setLatestChunk(const QString &chunk) { (void)chunk; }

    // The controls that would change the list or the settings.
    virtual void DisableTaskControls() = 0;
    virtual void EnableTaskControls() = 0;

    // Start's checks.
    virtual void setOutputFileText(const QString &text) = 0;  // edtOutputFile
    virtual void focusTaskList() = 0;
    virtual void focusOutputFile() = 0;

    // Closes the main window for good (the Exit and power-off completion actions, and a close
    // asked for during a job once the job has stopped). Called when no job is active.
    virtual void closeWindow() = 0;

    // The owner of the job's message boxes.
    virtual QWidget *dialogOwner() = 0;

    // Whether the main window is the active window: a person working elsewhere is told of the
    // job's end by a notification.
    virtual bool windowActive() const = 0;
    // Counts down to turning the computer off, with a way to cancel: true when the countdown ran
    // out, false when it was cancelled.
    virtual bool countDownToPowerOff() = 0;
};

}  // namespace engine
