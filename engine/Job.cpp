#include "engine/Job.h"

#include "base/Program.h"
#include "base/RowStatus.h"
#include "engine/CommandLines.h"
#include "engine/Files.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QLocale>

namespace engine {

namespace {

using Icon = platform::Dialogs::Icon;
using Button = platform::Dialogs::Button;
using Buttons = platform::Dialogs::Buttons;

// Enough of the encoder's output to hold its last line when it fails.
constexpr qsizetype kKeptOutput = 16384;

}  // namespace

Job::Job(JobView &view, EncoderProcessFactory processes)
    : m_view(view),
      m_processes(std::move(processes)),
      m_clock([this] { return m_totalBar; },
              [this](const QString &elapsed, const QString &remaining) {
                  m_view.setClockTexts(elapsed, remaining);
              }),
      m_pump(&platform::pumpMessages) {}

bool Job::Start(const JobInputs &inputs) {
    if (m_active)
        return false;
    const StartCheckResult check =
        CheckStart({m_view.rowCount(), inputs.outputFile, inputs.outputExt, inputs.overwrite});
    if (check.focusTaskList)
        m_view.focusTaskList();
    if (check.outputFile != inputs.outputFile)
        m_view.setOutputFileText(check.outputFile);
    auto focus = [this](Focus target) {
        if (target == Focus::OutputFile)
            m_view.focusOutputFile();
        else if (target == Focus::TaskList)
            m_view.focusTaskList();
    };
    switch (check.outcome) {
        case StartCheckResult::Outcome::Refused:
            message(check.caption, check.text, check.icon);
            focus(check.focusAfter);
            return false;
        case StartCheckResult::Outcome::Ask:
            if (platform::dialogs().message(m_view.dialogOwner(), check.caption, check.text,
                                            check.icon, Buttons::YesNo,
                                            Button::Yes) != Button::Yes) {
                focus(check.focusAfter);
                return false;
            }
            break;
        case StartCheckResult::Outcome::Proceed:
            break;
    }

    m_inputs = inputs;
    m_inputs.outputFile = check.outputFile;
    m_active = true;
    m_closeAfter = false;
    struct Inactive {
        bool &active;
        ~Inactive() { active = false; }
    } inactive{m_active};

    m_view.DisableTaskControls();
    if (const std::optional<QString> tempFolder = ConvertFiles(m_inputs.frameSize)) {
        const QStringList options =
            m_inputs.outputOptions ? m_inputs.outputOptions() : QStringList();
        JoinFiles(options, *tempFolder);
    }
    m_view.EnableTaskControls();

    m_active = false;
    if (m_closeAfter) {
        m_closeAfter = false;
        m_view.closeWindow();
    }
    return true;
}

void Job::Stop() {
    if (FJobState != jsRunning)
        return;
    FJobState = jsStopRequested;
    StopEncoder();
}

bool Job::RequestClose() {
    if (!m_active)
        return true;
    m_closeAfter = true;
    Stop();
    return false;
}

std::optional<QString> Job::ConvertFiles(const QString &frameSize) {
    m_view.setProcessTitle(QStringLiteral("Prepare (Converting):"));
    m_view.setConvertingFileVisible(true);
    m_view.setConvertingFile(QString());
    m_view.setClockTexts(QString(), QString());
    setCurrentBar(0);
    setTotalBar(0);
    m_view.showProgressArea(true);
    FJobState = jsRunning;
    double done = 0;
    double total = 0;
    m_clock.start();

    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row)
        total += m_view.rowLengthSeconds(row);

    const TempFolder temp = PrepareTempFolder(m_inputs.tempFolder, m_inputs.applicationFolder);
    if (temp.folder.isEmpty()) {
        message(QStringLiteral("Error"), temp.error, Icon::Critical);
        endJob();
        return std::nullopt;
    }
    const QString &T = temp.folder;

    PositionReader reader;
    const QLocale locale = QLocale::system();
    for (int row = 0; row < rows; ++row) {
        pump();
        // A Stop pressed while no encoder ran starts no further run.
        if (FJobState == jsStopRequested) {
            cancelConversion(row, T);
            return std::nullopt;
        }
        double current = 0;
        const QString input = m_view.rowFile(row);
        const double length = m_view.rowLengthSeconds(row);
        m_view.setRowStatus(row, status::Converting);
        m_view.setConvertingFile(platform::ExtractFileName(input));

        const EncoderCommand command =
            ConversionCommand(input, IntermediateFile(T, row), frameSize);
        const RunResult run = RunEncoder(command, reader, [&](const QString &positionText) {
            pump();
            if (const std::optional<double> seconds = PositionSeconds(positionText, locale))
                current = *seconds;
            apply(ConversionBars(current, length, done, total));
        });
        switch (run.end) {
            case RunEnd::NotStarted:
                reportNotStarted();
                return std::nullopt;
            case RunEnd::Stopped:
                cancelConversion(row, T);
                return std::nullopt;
            case RunEnd::Failed:
                failConversion(row, T, run.lastLine);
                return std::nullopt;
            case RunEnd::Completed:
                break;
        }
        done += length;
        m_view.setRowStatus(row, status::WaitingForJoining);
        if (row != rows - 1)
            setCurrentBar(0);
    }
    return T;
}

void Job::JoinFiles(const QStringList &options, const QString &tempFolder) {
    m_view.setProcessTitle(QStringLiteral("Final Step: Joining all files..."));
    m_view.setConvertingFileVisible(false);
    m_view.showProgressArea(true);
    FJobState = jsRunning;

    double total = 0;
    QStringList inputs;
    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row) {
        pump();
        if (FJobState == jsStopRequested) {
            cancelJoining(tempFolder);
            return;
        }
        m_view.setRowStatus(row, status::Joining);
        total += m_view.rowLengthSeconds(row);
        inputs.append(IntermediateFile(tempFolder, row));
    }

    const QString target =
        OutputTarget(m_inputs.outputFile, m_inputs.outputExt, m_inputs.overwrite);
    EarlierOutput earlier;
    QString asideError;
    if (!earlier.moveAside(target, &asideError)) {
        failJoining(tempFolder, asideError);
        return;
    }

    double current = 0;
    PositionReader reader;
    const QLocale locale = QLocale::system();
    const RunResult run = RunEncoder(
        JoiningCommand(inputs, target, options), reader, [&](const QString &positionText) {
            current = JoiningPosition(current, PositionSeconds(positionText, locale));
            apply(JoiningBars(current, total));
        });
    RunEnd end = run.end;
    if (end == RunEnd::Completed && !platform::files::fileExists(target))
        end = RunEnd::Failed;

    switch (end) {
        case RunEnd::NotStarted:
            earlier.restore();
            reportNotStarted();
            return;
        case RunEnd::Stopped:
            // Without an earlier file the incomplete output stays; with one, the earlier file
            // is what the user keeps.
            if (!earlier.asideName().isEmpty()) {
                platform::files::deleteFile(target);
                earlier.restore();
            }
            cancelJoining(tempFolder);
            return;
        case RunEnd::Failed:
            platform::files::deleteFile(target);
            earlier.restore();
            failJoining(tempFolder, run.lastLine);
            return;
        case RunEnd::Completed:
            break;
    }
    earlier.discard();

    setCurrentBar(100);
    setTotalBar(100);
    m_clock.stop();
    for (int row = 0; row < rows; ++row) {
        pump();
        m_view.setRowStatus(row, status::Complete);
        platform::files::deleteFile(IntermediateFile(tempFolder, row));
    }
    CompletionActions();
}

Job::RunResult Job::RunEncoder(const EncoderCommand &command,
                               PositionReader &reader,
                               const std::function<void(const QString &)> &parse) {
    RunResult result;
    std::unique_ptr<EncoderProcess> process = m_processes();
    if (!process->start(m_inputs.encoderPath, command.arguments)) {
        result.end = RunEnd::NotStarted;
        return result;
    }
    m_running = process.get();
    reader.beginRun();
    QString output;
    char buffer[kChunkSize + 2];
    for (;;) {
        pump();
        std::size_t count = 0;
        const EncoderProcess::Read read =
            process->read(buffer, kChunkSize, m_readTimeoutMs, &count);
        if (read == EncoderProcess::Read::Timeout)
            continue;
        if (read == EncoderProcess::Read::Ended)
            break;
        const QString chunk = ChunkText(buffer, count);
        m_view.setLatestChunk(chunk);
        output += chunk;
        if (output.size() > 2 * kKeptOutput)
            output = output.right(kKeptOutput);
        if (const std::optional<QString> positionText = reader.take(chunk))
            parse(*positionText);
    }
    process->kill();
    const std::optional<int> status = process->wait();
    m_running = nullptr;

    result.lastLine = LastNonEmptyLine(output);
    if (FJobState == jsStopRequested)
        result.end = RunEnd::Stopped;
    else if (!status || *status != 0)
        result.end = RunEnd::Failed;
    else
        result.end = RunEnd::Completed;
    return result;
}

void Job::StopEncoder() {
    if (m_running)
        m_running->kill();
}

void Job::CompletionActions() {
    if (m_inputs.turnOff) {
        platform::power().powerOff();
        m_closeAfter = true;
        return;
    }
    if (m_inputs.exitProgram) {
        m_closeAfter = true;
        return;
    }
    message(QStringLiteral("Complete"), QStringLiteral("The joining is completed successfully."),
            Icon::Information);
    if (m_inputs.openFolder)
        platform::shell().open(platform::ExtractFileDir(m_inputs.outputFile));
    FJobState = jsIdle;
    m_view.showProgressArea(false);
}

void Job::cancelConversion(int row, const QString &tempFolder) {
    m_clock.stop();
    m_view.setRowStatus(row, status::Stop);
    deleteIntermediates(tempFolder);
    message(QStringLiteral("Cancel"), QStringLiteral("The Coversion is canceled."),
            Icon::Information);
    m_view.showProgressArea(false);
}

void Job::failConversion(int row, const QString &tempFolder, const QString &lastLine) {
    m_clock.stop();
    m_view.setRowStatus(row, status::Error);
    deleteIntermediates(tempFolder);
    message(QStringLiteral("Error"),
            QStringLiteral("The conversion of '%1' failed:").arg(m_view.rowFile(row)) +
                QLatin1Char('\n') + lastLine,
            Icon::Critical);
    endJob();
}

void Job::cancelJoining(const QString &tempFolder) {
    m_clock.stop();
    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row)
        m_view.setRowStatus(row, status::Stop);
    deleteIntermediates(tempFolder);
    message(QStringLiteral("Cancel"), QStringLiteral("The Joining is canceled."),
            Icon::Information);
    m_view.showProgressArea(false);
    FJobState = jsIdle;
}

void Job::failJoining(const QString &tempFolder, const QString &reason) {
    m_clock.stop();
    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row)
        m_view.setRowStatus(row, status::Error);
    deleteIntermediates(tempFolder);
    message(QStringLiteral("Error"),
            QStringLiteral("The joining failed:") + QLatin1Char('\n') + reason, Icon::Critical);
    endJob();
}

void Job::reportNotStarted() {
    platform::dialogs().message(m_view.dialogOwner(), kProgramName,
                                QStringLiteral("Error. Please re-install ") + kProgramName,
                                Icon::None, Buttons::Ok, Button::Ok);
    endJob();
}

void Job::endJob() {
    m_clock.stop();
    m_view.showProgressArea(false);
    FJobState = jsIdle;
}

void Job::deleteIntermediates(const QString &tempFolder) {
    const int rows = m_view.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString file = IntermediateFile(tempFolder, row);
        if (platform::files::fileExists(file))
            platform::files::deleteFile(file);
    }
}

void Job::setCurrentBar(int position) {
    m_view.setCurrentProgress(position, PercentText(position));
}

void Job::setTotalBar(int position) {
    m_totalBar = position;
    m_view.setTotalProgress(position, PercentText(position));
}

void Job::apply(const BarUpdate &update) {
    if (update.current)
        setCurrentBar(*update.current);
    if (update.total)
        setTotalBar(*update.total);
}

void Job::pump() {
    if (m_pump)
        m_pump();
}

void Job::message(const QString &caption, const QString &text, platform::Dialogs::Icon icon) {
    platform::dialogs().message(m_view.dialogOwner(), caption, text, icon, Buttons::Ok, Button::Ok);
}

}  // namespace engine
