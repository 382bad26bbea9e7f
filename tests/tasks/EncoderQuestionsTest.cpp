// The window's side of the encoder's questions: one -questions run per worker, kept between
// requests, answering every kind; a failure, a stop and a run that dies, each followed by a
// request that is answered again. With the real encoder on the test media.
#include "tasks/PictureQueue.h"

#include "../common/QtPrinters.h"
#include "../common/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kEncoder = QStringLiteral(SPLICORA_APP_DIR "/asapi.dll");

// 4 s at 25 fps, 160x48, a key frame each second.
const QString kCounter = media::path("job/counter.mp4");

PictureRequest Ask(PictureRequest::Kind kind, const QString &file, double seconds = 0) {
    PictureRequest request;
    request.kind = kind;
    request.file = file;
    request.seconds = seconds;
    request.box = QSize(80, 80);
    return request;
}

// The questions' runs that this test program has started and not yet reaped.
int QuestionRuns() {
    int runs = 0;
    const QString self = QString::number(getpid());
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        QFile commandLine("/proc/" + pid + "/cmdline");
        if (!stat.open(QIODevice::ReadOnly) || !commandLine.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(stat.readAll());
        const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self && commandLine.readAll().contains("-questions"))
            ++runs;
    }
    return runs;
}

const std::atomic<bool> kGoOn{false};

TEST(EncoderQuestions, OneRunAnswersEveryKindAndEndsWithIt) {
    {
        EncoderQuestions questions(kEncoder);
        const Result<QByteArray> picture =
            questions.ask(Ask(PictureRequest::Kind::Picture, kCounter, 1.0), kGoOn);
        ASSERT_TRUE(picture) << qPrintable(picture.error());
        QImage image;
        ASSERT_TRUE(image.loadFromData(*picture, "PNG"));
        EXPECT_EQ(image.size(), QSize(80, 24));

        const Result<QByteArray> keyFrame =
            questions.ask(Ask(PictureRequest::Kind::KeyFrame, kCounter, 1.5), kGoOn);
        ASSERT_TRUE(keyFrame) << qPrintable(keyFrame.error());
        EXPECT_EQ(KeyFrameFromAnswer(*keyFrame), 1.0);

        const Result<QByteArray> length =
            questions.ask(Ask(PictureRequest::Kind::Length, kCounter), kGoOn);
        ASSERT_TRUE(length) << qPrintable(length.error());
        EXPECT_TRUE(length->startsWith("length: 4.0")) << length->constData();
        EXPECT_EQ(DamagedStampsLength(*length), std::nullopt);
        EXPECT_EQ(QuestionRuns(), 1);
    }
    EXPECT_EQ(QuestionRuns(), 0);
}

TEST(EncoderQuestions, AFailureAStopAndARunThatDiesAreEachFollowedByAnAnswer) {
    EncoderQuestions questions(kEncoder);
    const Result<QByteArray> missing = questions.ask(
        Ask(PictureRequest::Kind::Picture, QStringLiteral("/nowhere/missing.mp4"), 1), kGoOn);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              QStringLiteral("cannot open '/nowhere/missing.mp4': No such file or directory"));

    const std::atomic<bool> stop{true};
    const Result<QByteArray> stopped =
        questions.ask(Ask(PictureRequest::Kind::Picture, kCounter, 2), stop);
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.error().contains(QStringLiteral("took too long"))) << qPrintable(stopped.error());
    EXPECT_EQ(QuestionRuns(), 0);

    const Result<QByteArray> again =
        questions.ask(Ask(PictureRequest::Kind::Picture, kCounter, 2), kGoOn);
    ASSERT_TRUE(again) << qPrintable(again.error());
    EXPECT_TRUE(QImage::fromData(*again, "PNG").size() == QSize(80, 24));
}

// Stand-ins for an encoder that dies: at once, or after its first answer, as one that a damaged
// clip crashes would.
TEST(EncoderQuestions, ARunThatEndsUnaskedIsStartedAgainAndOneThatDiesOnAQuestionSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString counter = dir.filePath(QStringLiteral("count"));
    const QString script = dir.filePath(QStringLiteral("encoder"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each run notes its start; the first answers one question and ends, the later ones
        // die at their first question.
        file.write(QStringLiteral("#!/bin/sh\necho >> '%1'\n"
                                  "if [ \"$(wc -l < '%1')\" -eq 1 ]; then\n"
                                  "  head -c 1 > /dev/null; printf 'answer 2\\nok'; exit 0\n"
                                  "fi\nhead -c 1 > /dev/null; echo 'Segmentation fault'; kill -SEGV $$\n")
                       .arg(counter)
                       .toUtf8());
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    EncoderQuestions questions(script);
    const Result<QByteArray> first =
        questions.ask(Ask(PictureRequest::Kind::Length, kCounter), kGoOn);
    ASSERT_TRUE(first) << qPrintable(first.error());
    EXPECT_EQ(*first, QByteArray("ok"));
    // The first run has ended meanwhile: the question goes to a new one, which dies on it.
    const Result<QByteArray> second =
        questions.ask(Ask(PictureRequest::Kind::Length, kCounter), kGoOn);
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.error().contains(QStringLiteral("Segmentation fault")) ||
                second.error().contains(QStringLiteral("signal")))
        << qPrintable(second.error());
    QFile count(counter);
    ASSERT_TRUE(count.open(QIODevice::ReadOnly));
    EXPECT_EQ(count.readAll().count('\n'), 2);

    EncoderQuestions none(dir.filePath(QStringLiteral("missing encoder")));
    const Result<QByteArray> notStarted =
        none.ask(Ask(PictureRequest::Kind::Length, kCounter), kGoOn);
    ASSERT_FALSE(notStarted);
    EXPECT_TRUE(notStarted.error().contains(QStringLiteral("cannot be started")))
        << qPrintable(notStarted.error());
}

}  // namespace
