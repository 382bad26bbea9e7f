// The translation files in translations/ against the sources: lupdate, run as the
// update_translations target runs it, over copies of the files in a folder of the test's own.
// A text that is new in the sources, one whose translation is unfinished or empty, and a file
// that lupdate would change all fail here, naming the texts.
#include "../common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

const QString kTsDir = QStringLiteral(SPLICORA_TS_DIR);
const QString kGerman = QStringLiteral("splicora_de.ts");
const QString kTemplate = QStringLiteral("splicora.ts");

struct Message {
    QString context;
    QString source;
    QString comment;  // the disambiguation, part of what names a message
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete"; empty for a finished one

    // How a failure names the message.
    QString name() const {
        QString text = context + QStringLiteral(": \"") + source + u'"';
        if (!comment.isEmpty())
            text += QStringLiteral(" (") + comment + u')';
        return text;
    }
    QString key() const { return context + u'\x1f' + source + u'\x1f' + comment; }
};

struct TsFile {
    QByteArray bytes;
    QList<Message> messages;
    QString error;  // why the file could not be read; empty when it was
};

TsFile readTs(const QString &path) {
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.error = file.errorString();
        return ts;
    }
    ts.bytes = file.readAll();
    QXmlStreamReader xml(ts.bytes);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{context, {}, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
            // The translation is the last part of a message that lupdate writes.
            ts.messages.append(message);
        }
    }
    if (xml.hasError())
        ts.error = xml.errorString();
    return ts;
}

// lupdate's files in the test's own folder: the committed ones, brought up to date with the
// sources as update_translations would do it.
class TranslationFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new QTemporaryDir;
        ASSERT_TRUE(s_folder->isValid());
        QStringList arguments =
            QStringLiteral(SPLICORA_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts);
        arguments << QStringLiteral("@" SPLICORA_LUPDATE_LIST) << QStringLiteral("-ts");
        for (const QString &name : {kGerman, kTemplate}) {
            ASSERT_TRUE(QFile::copy(kTsDir + u'/' + name, s_folder->filePath(name)))
                << "no " << (kTsDir + u'/' + name).toStdString();
            arguments << s_folder->filePath(name);
        }
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(SPLICORA_LUPDATE), arguments);
        ASSERT_TRUE(lupdate.waitForFinished(120000)) << lupdate.errorString().toStdString();
        s_output = QString::fromLocal8Bit(lupdate.readAll());
        ASSERT_EQ(lupdate.exitStatus(), QProcess::NormalExit) << s_output.toStdString();
        ASSERT_EQ(lupdate.exitCode(), 0) << s_output.toStdString();
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    static TsFile committed(const QString &name) { return readTs(kTsDir + u'/' + name); }
    static TsFile updated(const QString &name) { return readTs(s_folder->filePath(name)); }

    static QTemporaryDir *s_folder;
    static QString s_output;
};

QTemporaryDir *TranslationFilesTest::s_folder = nullptr;
QString TranslationFilesTest::s_output;

// A list of names for a failure message, one a line.
std::string lines(const QStringList &names) {
    return (QStringLiteral("\n  ") + names.join(QStringLiteral("\n  "))).toStdString();
}

// The committed files are exactly what lupdate makes of the sources: no text of the sources is
// missing from them, none of theirs is gone from the sources, and nothing else would change.
TEST_F(TranslationFilesTest, AreUpToDateWithTheSources) {
    for (const QString &name : {kGerman, kTemplate}) {
        SCOPED_TRACE(name.toStdString());
        const TsFile before = committed(name);
        const TsFile after = updated(name);
        ASSERT_TRUE(before.error.isEmpty()) << before.error.toStdString();
        ASSERT_TRUE(after.error.isEmpty()) << after.error.toStdString();
        if (before.bytes == after.bytes)
            continue;
        QSet<QString> known;
        for (const Message &m : before.messages)
            known.insert(m.key());
        QSet<QString> current;
        QStringList added;
        for (const Message &m : after.messages) {
            current.insert(m.key());
            if (!known.contains(m.key()))
                added << m.name();
        }
        QStringList gone;
        for (const Message &m : before.messages) {
            if (!current.contains(m.key()))
                gone << m.name();
        }
        ADD_FAILURE() << "translations/" << name.toStdString()
                      << " is out of date with the sources; `cmake --build build --target "
                         "update_translations` brings it up to date."
                      << (added.isEmpty() ? "" : "\nTexts new in the sources:") << lines(added)
                      << (gone.isEmpty() ? "" : "\nTexts no longer in the sources:") << lines(gone)
                      << "\nlupdate said: " << s_output.toStdString();
    }
}

// Every text of the sources has its German translation, finished.
TEST_F(TranslationFilesTest, GermanTranslatesEveryText) {
    const TsFile german = updated(kGerman);
    ASSERT_TRUE(german.error.isEmpty()) << german.error.toStdString();
    ASSERT_FALSE(german.messages.isEmpty());
    QStringList untranslated;
    for (const Message &m : german.messages) {
        if (!m.type.isEmpty() || m.translation.isEmpty())
            untranslated << m.name() + (m.type.isEmpty() ? QString()
                                                         : QStringLiteral(" [") + m.type + u']');
    }
    EXPECT_TRUE(untranslated.isEmpty())
        << untranslated.size() << " text(s) without a finished German translation in "
        << "translations/" << kGerman.toStdString() << ":" << lines(untranslated);
}

// What the program fills in and what the keyboard reaches survive the translation: the same
// placeholders, one accelerator where the English has one, and the same blanks and line ends
// at either end, which the texts around it rely on.
TEST_F(TranslationFilesTest, GermanKeepsPlaceholdersAcceleratorsAndEdges) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto accelerators = [](QString text) {
        return text.remove(QStringLiteral("&&")).count(u'&');
    };
    const auto edges = [](const QString &text) {
        static const QRegularExpression lead(QStringLiteral("^\\s*"));
        static const QRegularExpression trail(QStringLiteral("\\s*$"));
        return lead.match(text).captured() + u'|' + trail.match(text).captured();
    };
    const TsFile german = committed(kGerman);
    ASSERT_TRUE(german.error.isEmpty()) << german.error.toStdString();
    QStringList broken;
    for (const Message &m : german.messages) {
        if (m.translation.isEmpty())
            continue;
        if (placeholders(m.source) != placeholders(m.translation))
            broken << m.name() + QStringLiteral(": placeholders ") +
                          placeholders(m.translation).join(u' ');
        if (accelerators(m.source) != accelerators(m.translation))
            broken << m.name() + QStringLiteral(": accelerators in \"") + m.translation + u'"';
        if (edges(m.source) != edges(m.translation))
            broken << m.name() + QStringLiteral(": blanks at the ends of \"") + m.translation +
                          u'"';
    }
    EXPECT_TRUE(broken.isEmpty()) << lines(broken);
}

// The template for a new language holds every text and no translation.
TEST_F(TranslationFilesTest, TemplateHasEveryTextAndNoTranslation) {
    const TsFile templ = committed(kTemplate);
    const TsFile german = committed(kGerman);
    ASSERT_TRUE(templ.error.isEmpty()) << templ.error.toStdString();
    QStringList templateKeys;
    QStringList translated;
    for (const Message &m : templ.messages) {
        templateKeys << m.key();
        if (!m.translation.isEmpty() || m.type != QLatin1String("unfinished"))
            translated << m.name();
    }
    QStringList germanKeys;
    for (const Message &m : german.messages)
        germanKeys << m.key();
    templateKeys.sort();
    germanKeys.sort();
    EXPECT_EQ(templateKeys, germanKeys);
    EXPECT_TRUE(translated.isEmpty()) << lines(translated);
}

}  // namespace
