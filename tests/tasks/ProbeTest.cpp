#include "tasks/Probe.h"
#include "tasks/RowNote.h"

#include "../common/TestMedia.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../common/QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>
#include <ostream>

namespace {

struct ProbeCase {
    const char *name;
    QString (*file)();
    double minSeconds;
    double maxSeconds;
    const char *width;
    const char *height;
};
std::ostream &operator<<(std::ostream &os, const ProbeCase &c) {
    return os << c.name;
}

class ProbeMediaTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeMediaTest, ReadsPlayTimeAndFrameSize) {
    const ProbeCase &c = GetParam();
    const Result<ProbeAnswer> probed = ProbeMedia(c.file());
    ASSERT_TRUE(probed) << probed.error().toStdString();
    const ProbeAnswer &answer = *probed;
    const std::optional<double> ms = ParsePlayTime(answer.playTime);
    ASSERT_TRUE(ms) << answer.playTime.toStdString();
    EXPECT_GE(*ms / 1000, c.minSeconds);
    EXPECT_LE(*ms / 1000, c.maxSeconds);
    EXPECT_EQ(answer.width.toStdString(), c.width);
    EXPECT_EQ(answer.height.toStdString(), c.height);
}

// A name that is not ASCII, under the "C" locale too, once the program has made names UTF-8
// as it does at its start; the locale as the test found it comes back after.
TEST(ProbeMedia, ReadsANameThatIsNotAsciiUnderEveryLocale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Übergröße ñ #1 100%.mp4"));
    ASSERT_TRUE(QFile::copy(media::withSound(), file));
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char *locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        platform::UseUtf8Names();
        const Result<ProbeAnswer> probed = ProbeMedia(file);
        ASSERT_TRUE(probed) << probed.error().toStdString();
        EXPECT_TRUE(ParsePlayTime(probed->playTime)) << probed->playTime.toStdString();
        EXPECT_EQ(probed->width, QStringLiteral("160"));
    }
    std::setlocale(LC_ALL, before.c_str());
}

const ProbeCase kProbeCases[] = {
    {"WithSound", media::withSound, 2.4, 2.7, "160", "120"},
    {"WithoutSound", media::withoutSound, 1.1, 1.3, "176", "144"},
    {"AudioOnly", media::audioOnly, 1.9, 2.1, "", ""},
};
INSTANTIATE_TEST_SUITE_P(Media,
                         ProbeMediaTest,
                         ::testing::ValuesIn(kProbeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// What the row's note is made of, as the real libmediainfo words it for real files.
TEST(ProbeMedia, ReadsWhatTheRowsNoteNeeds) {
    const struct {
        QString file;
        const char *videoCount;
        const char *audioCount;
        int displayAspectPercent;  // 0: none
        int rotation;
        const char *frameRate;
        const char *sampleRate;
    } cases[] = {
        {media::withSound(), "1", "1", 133, 0, "25.000", "44100"},
        {media::withoutSound(), "1", "", 122, 0, "25.000", ""},
        {media::audioOnly(), "", "1", 0, 0, "", "44100"},
        {media::path("job/turned_90.mp4"), "1", "1", 182, 90, "25.000", "44100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Result<ProbeAnswer> probed = ProbeMedia(c.file);
        ASSERT_TRUE(probed) << probed.error().toStdString();
        const ProbeAnswer &answer = *probed;
        EXPECT_EQ(answer.videoCount.toStdString(), c.videoCount);
        EXPECT_EQ(answer.audioCount.toStdString(), c.audioCount);
        EXPECT_EQ(qRound(answer.displayAspect.toDouble() * 100), c.displayAspectPercent);
        EXPECT_EQ(qRound(answer.rotation.toDouble()), c.rotation);
        EXPECT_EQ(answer.frameRate.toStdString(), c.frameRate);
        EXPECT_EQ(answer.sampleRate.toStdString(), c.sampleRate);
    }
}

// Files that are no video give no answer, and the reason names the file and says why.
struct FailureCase {
    const char *name;
    // The file, made in a folder of the test's own where it is made.
    QString (*file)(const QDir &folder);
    const char *why;  // after "Unable to probe <file>: "; empty: the system's reason for error
    int error = 0;
    bool anotherReader = false;  // probed by a user who is not the file's owner
};

std::ostream &operator<<(std::ostream &os, const FailureCase &c) {
    return os << c.name;
}

class ProbeFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Others may pass through it, so that only the file itself keeps a reader out.
        ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ExeGroup |
                                                            QFile::ExeOther));
    }
    QTemporaryDir m_dir;
};

// Reads files as a user who is not their owner, even where the test runs as root (whom no mode
// keeps out): this thread's file system user is nobody's for as long as it lives.
class AsAnotherUser {
public:
    AsAnotherUser() : m_root(::geteuid() == 0) {
        if (m_root)
            ::setfsuid(65534);
    }
    ~AsAnotherUser() {
        if (m_root)
            ::setfsuid(0);
    }
    AsAnotherUser(const AsAnotherUser &) = delete;
    AsAnotherUser &operator=(const AsAnotherUser &) = delete;

private:
    bool m_root;
};

TEST_P(ProbeFailure, GivesNoAnswerAndSaysWhyNamingTheFile) {
    const FailureCase &c = GetParam();
    const QString file = c.file(QDir(m_dir.path()));
    ASSERT_FALSE(file.isEmpty());
    const Result<ProbeAnswer> probed = [&] {
        std::optional<AsAnotherUser> reader;
        if (c.anotherReader)
            reader.emplace();
        return ProbeMedia(file);
    }();
    ASSERT_FALSE(probed) << probed->playTime.toStdString();
    const QString why =
        c.error ? QString::fromLocal8Bit(std::strerror(c.error)) : QString::fromUtf8(c.why);
    EXPECT_EQ(probed.error(), "Unable to probe " + file + ": " + why);
}

QString missing(const QDir &) {
    return media::path("does-not-exist.avi");
}
QString folder(const QDir &dir) {
    return dir.mkdir("clips.avi") ? dir.filePath("clips.avi") : QString();
}
// A named pipe or a device with a video's name is no video, and reading one could block.
QString namedPipe(const QDir &dir) {
    const QString fifo = dir.filePath("pipe.avi");
    return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo : QString();
}
// A real clip that its reader may not read.
QString unreadable(const QDir &dir) {
    const QString file = dir.filePath("locked.avi");
    return QFile::copy(media::withSound(), file) && QFile::setPermissions(file, {}) ? file
                                                                                    : QString();
}
QString text(const QDir &) {
    return media::corrupt();
}
QString empty(const QDir &) {
    return media::empty();
}
QString textAsVideo(const QDir &) {
    return media::textAsVideo();
}

const FailureCase kFailures[] = {
    {"NoSuchFile", missing, "there is no such file"},
    {"Folder", folder, "it is a folder"},
    {"NamedPipe", namedPipe, "it is not a regular file"},
    {"Unreadable", unreadable, "", EACCES, true},
    {"Text", text, "it is not a media file"},
    {"Empty", empty, "it is not a media file"},
    {"TextAsMpeg", textAsVideo, "it is not a media file"},
};
INSTANTIATE_TEST_SUITE_P(Files, ProbeFailure, ::testing::ValuesIn(kFailures), [](const auto &info) {
    return std::string(info.param.name);
});

TEST(ProbeMedia, ReadsFilesWhoseNamesHoldBlanksQuotesAndAccents) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("my \"best\" clip's été.avi"));
    ASSERT_TRUE(QFile::copy(media::withSound(), name));
    const Result<ProbeAnswer> answer = ProbeMedia(name);
    ASSERT_TRUE(answer) << answer.error().toStdString();
    EXPECT_TRUE(ParsePlayTime(answer->playTime)) << answer->playTime.toStdString();
    EXPECT_EQ(answer->width, QStringLiteral("160"));
}

TEST(ParsePlayTime, AcceptsDecimalMilliseconds) {
    EXPECT_EQ(ParsePlayTime(QStringLiteral("2560")), 2560.0);
    EXPECT_EQ(ParsePlayTime(QStringLiteral("2560.500")), 2560.5);
    EXPECT_EQ(ParsePlayTime(QStringLiteral(" 40 ")), 40.0);
    EXPECT_FALSE(ParsePlayTime(QString()));
    EXPECT_FALSE(ParsePlayTime(QStringLiteral("abc")));
    EXPECT_FALSE(ParsePlayTime(QStringLiteral("12 ms")));
    EXPECT_FALSE(ParsePlayTime(QStringLiteral("inf")));
}

TEST(ParseShotDate, ReadsTheDatesTheLibraryWritesAndNothingElse) {
    const QDateTime utc(QDate(2021, 5, 3), QTime(10, 11, 12), Qt::UTC);
    EXPECT_EQ(ParseShotDate(QStringLiteral("2021-05-03 10:11:12 UTC")), utc);
    EXPECT_EQ(ParseShotDate(QStringLiteral("UTC 2021-05-03 10:11:12")), utc);
    EXPECT_EQ(ParseShotDate(QStringLiteral(" 2021-05-03T10:11:12 UTC ")), utc);
    EXPECT_EQ(ParseShotDate(QStringLiteral("2021-05-03 10:11:12")),
              QDateTime(QDate(2021, 5, 3), QTime(10, 11, 12), Qt::LocalTime));
    // A zero in a QuickTime file's clock reads as 1904.
    EXPECT_FALSE(ParseShotDate(QStringLiteral("UTC 1904-01-01 00:00:00")));
    EXPECT_FALSE(ParseShotDate(QStringLiteral("2021-13-03 10:11:12 UTC")));
    EXPECT_FALSE(ParseShotDate(QStringLiteral("2021-05-03")));
    EXPECT_FALSE(ParseShotDate(QString()));
}

TEST(ProbeMediaShotDate, ComesFromTheClipsMetadata) {
    const Result<ProbeAnswer> shot = ProbeMedia(media::shotEarlier());
    ASSERT_TRUE(shot) << shot.error().toStdString();
    EXPECT_EQ(FactsFromProbe(*shot).shot,
              QDateTime(QDate(2021, 5, 3), QTime(10, 11, 12), Qt::UTC));
    const Result<ProbeAnswer> unsaid = ProbeMedia(media::withoutSound());
    ASSERT_TRUE(unsaid) << unsaid.error().toStdString();
    EXPECT_FALSE(FactsFromProbe(*unsaid).shot);
}

}  // namespace
