// Files that change under a job: an input deleted, replaced or cut short, the temp folder or the
// output's folder removed while the job runs. Each ends in one message that names what changed,
// with no partial output and no work folder left, the user's other files as they were, and the
// window ready for the next job. (A disk that fills up is in MainJobTest.)
#include "MainJobFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <ostream>

namespace {

using namespace mainjob;

enum class When { BeforeStart, DuringConversion, DuringJoining };

enum class Change {
    DeleteInput,
    ReplaceInput,
    TruncateInput,
    RemoveTempFolder,
    RemoveOutputFolder
};

struct ChangeCase {
    const char *name;
    bool onePass;
    When when;
    Change change;
    // What the message names: "input" (the changed input), "temp" (the temp folder) or "out"
    // (the output's folder).
    const char *named;
};

std::ostream &operator<<(std::ostream &os, const ChangeCase &c) {
    return os << c.name;
}

QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MainJobChangeTest : public MainJobTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // The three inputs, copies of the user's own: the second, long enough to be caught in the
    // middle of its reading, is the one that changes.
    QStringList copyInputs() {
        EXPECT_TRUE(QDir().mkpath(path("in")));
        QStringList inputs;
        for (const char *name : {"h264_aac.mp4", "long.mp4", "mpeg4_pcm.mov"}) {
            const QString copy = path(QStringLiteral("in/") + name);
            EXPECT_TRUE(QFile::copy(clip(name), copy));
            inputs.append(copy);
        }
        return inputs;
    }

    void change(Change what, const QString &input) {
        switch (what) {
            case Change::DeleteInput:
                ASSERT_TRUE(QFile::remove(input));
                break;
            case Change::ReplaceInput:
                // Another video under its name: the same kind of file, a different clip.
                ASSERT_TRUE(QFile::remove(input));
                ASSERT_TRUE(QFile::copy(clip("h264_aac.mp4"), input));
                break;
            case Change::TruncateInput: {
                QFile file(input);
                ASSERT_TRUE(file.resize(file.size() / 3));
                break;
            }
            case Change::RemoveTempFolder:
                ASSERT_TRUE(QDir(path("temp")).removeRecursively());
                break;
            case Change::RemoveOutputFolder:
                ASSERT_TRUE(QDir(path("out")).removeRecursively());
                break;
        }
    }
};

TEST_P(MainJobChangeTest, EndsInAMessageNamingItAndLeavesNothingBehind) {
    const ChangeCase &c = GetParam();
    const QStringList inputs = copyInputs();
    std::map<QString, QByteArray> untouched;
    for (const QString &input : {inputs[0], inputs[2]})
        untouched[input] = readBytes(input);

    Settings settings;
    settings.onePass = c.onePass;
    auto form = startWindow("AVI (MPEG-4 and MP3)", inputs, settings);
    smallFrames(*form);
    const QString output = path("out/joined.avi");
    form->edtOutputFile->setText(output);

    if (c.when == When::BeforeStart) {
        ASSERT_NO_FATAL_FAILURE(change(c.change, inputs[1]));
    }
    // In the middle: while the second input is being read, in its conversion or in the one run;
    // or once the joining writes.
    Watcher changer([&] {
        bool now = false;
        if (c.when == When::DuringConversion) {
            const QString status = form->ltvTask->topLevelItem(1)->text(kStatusColumn);
            now = c.onePass ? status == status::Joining : status == status::Converting;
            now = now && form->pgbTotal->value() > 0;
        } else if (c.when == When::DuringJoining) {
            now = form->labProcessTitle->text() == kJoiningTitle && joiningWrites();
        }
        if (now)
            change(c.change, inputs[1]);
        return now;
    });
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));
    EXPECT_EQ(changer.fired(), c.when != When::BeforeStart);

    ASSERT_EQ(m_fakes.dialogs->messages.size(), 1u) << messageTexts().join('\n').toStdString();
    const fake::Message &m = m_fakes.dialogs->messages[0];
    EXPECT_EQ(m.icon, Icon::Critical) << m.text.toStdString();
    const QString named = QLatin1String(c.named) == "input"  ? inputs[1]
                          : QLatin1String(c.named) == "temp" ? path("temp")
                                                             : path("out");
    EXPECT_TRUE(m.text.contains("'" + named)) << m.text.toStdString();
    EXPECT_FALSE(statuses(*form).contains(status::Complete));

    // Nothing half made: no output and no work folder, wherever they were to be.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(' ').toStdString();
    for (const auto &[input, bytes] : untouched)
        EXPECT_EQ(readBytes(input), bytes) << input.toStdString();
    EXPECT_TRUE(jobChildren().isEmpty()) << jobChildren().join(' ').toStdString();
    expectIdleWindow(*form);
}

const ChangeCase kChanges[] = {
    {"InputDeletedAfterAdding", false, When::BeforeStart, Change::DeleteInput, "input"},
    {"InputDeletedAfterAddingOnePass", true, When::BeforeStart, Change::DeleteInput, "input"},
    {"InputReplacedAfterAdding", false, When::BeforeStart, Change::ReplaceInput, "input"},
    {"InputReplacedAfterAddingOnePass", true, When::BeforeStart, Change::ReplaceInput, "input"},
    {"InputTruncatedDuringItsConversion", false, When::DuringConversion, Change::TruncateInput,
     "input"},
    {"InputTruncatedDuringTheOnePass", true, When::DuringConversion, Change::TruncateInput,
     "input"},
    {"TempFolderRemovedDuringTheConversion", false, When::DuringConversion,
     Change::RemoveTempFolder, "temp"},
    {"OutputFolderRemovedDuringTheJoining", false, When::DuringJoining, Change::RemoveOutputFolder,
     "out"},
    {"OutputFolderRemovedDuringTheOnePass", true, When::DuringConversion,
     Change::RemoveOutputFolder, "out"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         MainJobChangeTest,
                         ::testing::ValuesIn(kChanges),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
