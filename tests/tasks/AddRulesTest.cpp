#include "tasks/AddRules.h"

#include "../common/QtPrinters.h"
#include "tasks/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Found by GoogleTest next to the type, so that a failing case names the kinds.
std::ostream &operator<<(std::ostream &os, AddKind kind) {
    switch (kind) {
        case AddKind::File:
            return os << "File";
        case AddKind::Folder:
            return os << "Folder";
        case AddKind::Skip:
            return os << "Skip";
    }
    return os;
}

namespace {

TEST(AddRulesTest, DuplicateMeansTheSamePathExactly) {
    const QSet<QString> listed{"/v/a.avi", "/v/b.avi"};
    const struct {
        const char *path;
        bool listed;
    } cases[] = {
        {"/v/a.avi", true},   {"/v/b.avi", true},
        {"/v/A.avi", false},   // another spelling is another path to the list
        {"/v/a.avi ", false},  // no trimming
        {"/v/c.avi", false},  {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsAlreadyListed(listed, QString::fromUtf8(c.path)), c.listed);
    }
    EXPECT_FALSE(IsAlreadyListed({}, "/v/a.avi"));
}

TEST(AddRulesTest, OpenDialogAddsItsFirstFileLast) {
    const struct {
        QStringList chosen;
        QStringList order;
    } cases[] = {
        {{}, {}},
        {{"a"}, {"a"}},
        {{"a", "b"}, {"b", "a"}},
        {{"last", "1", "2", "3"}, {"1", "2", "3", "last"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.join(u',').toStdString());
        EXPECT_EQ(OpenDialogAddOrder(c.chosen), c.order);
    }
}

// A folder with a video-named file, an unsupported file, a folder and a folder named like a
// video, to see what each kind of entry is taken for.
class AddKindTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"clip.AVI", "notes.txt", "clip.flv"}) {
            QFile file(m_dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("videos"));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.mp4"));
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};

struct KindCase {
    const char *name;
    AddKind commandLine;
    AddKind dropped;
};

TEST_F(AddKindTest, CommandLineEntriesAndDropsAreSortedApart) {
    const KindCase cases[] = {
        {"clip.AVI", AddKind::File, AddKind::File},
        {"notes.txt", AddKind::Skip, AddKind::Skip},
        {"clip.flv", AddKind::File, AddKind::File},  // an output type is an input type too
        {"videos", AddKind::Folder, AddKind::Folder},
        {"folder.mp4", AddKind::Folder, AddKind::Folder},
        // A missing entry of the command line goes to the probe, which reports it, whatever its
        // type; a dropped name only of a video type.
        {"gone.avi", AddKind::File, AddKind::File},
        {"gone.txt", AddKind::File, AddKind::Skip},
    };
    const QStringList exts = InputExtensions();
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandLineEntryKind(path(c.name), exts), c.commandLine);
        EXPECT_EQ(DroppedPathKind(path(c.name), exts), c.dropped);
    }
    // An empty line of a list file names nothing that was asked for.
    EXPECT_EQ(CommandLineEntryKind(QString(), exts), AddKind::Skip);
}

struct ProbeCase {
    const char *name;
    Result<ProbeAnswer> probe;
    bool ok;
    const char *length;
    const char *size;
    const char *error;
};
std::ostream &operator<<(std::ostream &os, const ProbeCase &c) {
    return os << c.name;
}

class RowFromProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(RowFromProbeTest, FillsTheCellsOrNamesTheError) {
    const ProbeCase &c = GetParam();
    const Result<ProbedRow> row = RowFromProbe(c.probe);
    ASSERT_EQ(row.ok(), c.ok);
    if (row) {
        EXPECT_EQ(row->lengthText, QString::fromUtf8(c.length));
        EXPECT_EQ(row->sizeText, QString::fromUtf8(c.size));
    } else {
        EXPECT_EQ(row.error(), QString::fromUtf8(c.error));
    }
}

const ProbeCase kProbeCases[] = {
    {"Video", ProbeAnswer{"83240", "720", "480"}, true, "00:01:23.2", "720x480", ""},
    {"AudioOnly", ProbeAnswer{"5000", "", ""}, true, "00:00:05", "x", ""},
    // The size it is seen at: a phone clip held upright, wide PAL pixels.
    {"Upright", ProbeAnswer{"5000", "1920", "1080", "1", "1", "1.778", "90.000"}, true, "00:00:05",
     "1080x1920", ""},
    {"WidePixels", ProbeAnswer{"5000", "720", "576", "1", "1", "1.778"}, true, "00:00:05",
     "1024x576", ""},
    // 1.9995 s: ten tenths, as the time text writes them.
    {"NearlyTwoSeconds", ProbeAnswer{" 1999.5 ", "320", "240"}, true, "00:00:01.10", "320x240", ""},
    {"NoPlayTime", ProbeAnswer{"", "320", "240"}, false, "", "",
     "'' is not a valid floating point value"},
    {"NotANumber", ProbeAnswer{"12,5", "", ""}, false, "", "",
     "'12,5' is not a valid floating point value"},
    // The user is told what a file without a play time has always told: the probe's reason is
    // for the log.
    {"ProbeFailed",
     Failure{QStringLiteral("Unable to probe /videos/notes.avi: it is not a media file")}, false,
     "", "", "'' is not a valid floating point value"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         RowFromProbeTest,
                         ::testing::ValuesIn(kProbeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The one message after an add: the sentence the user has always been shown first, then every
// file left out in the order met, a name with its own newline kept whole.
TEST(AddRulesTest, LeftOutMessageNamesEveryFileUnderTheFirstSentence) {
    EXPECT_TRUE(LeftOutMessage({}).isEmpty());
    EXPECT_EQ(LeftOutMessage({{"/v/b.avi", "'' is not a valid floating point value"}}),
              "'' is not a valid floating point value\n"
              "These files cannot be read and were left out:\n"
              "/v/b.avi");
    EXPECT_EQ(LeftOutMessage({{"/v/b.avi", "'' is not a valid floating point value"},
                              {"/v/c\nd.mp4", "'12,5' is not a valid floating point value"}}),
              "'' is not a valid floating point value\n"
              "These files cannot be read and were left out:\n"
              "/v/b.avi\n"
              "/v/c\nd.mp4");
}

}  // namespace
