// The help page that F1 opens tells the truth about the program as it is: it names every input
// type the program accepts, every profile it ships, and every check box of the Settings dialog.
#include "../common/AppFolder.h"
#include "../common/FakePlatform.h"
#include "../common/QtPrinters.h"
#include "prefs/Settings.h"
#include "tasks/FileTypes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

const QString kAppDir = QStringLiteral(SPLICORA_APP_DIR);

// The page's words as a reader sees them: tags gone, entities read, blanks made one.
QString pageText(const QString &file) {
    QFile page(file);
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QTextDocumentFragment::fromHtml(QString::fromUtf8(page.readAll()))
                             .toPlainText();
    return text.simplified();
}

// What a check box says, as the page would write it.
QString caption(const QAbstractButton *box) {
    return box->text().remove(u'&').simplified();
}

TEST(HelpPageTest, NamesEveryInputTypeProfileAndSettingsCheckBox) {
    fake::Platform fakes;
    AppFolder app;
    const QString text = pageText(kAppDir + "/Splicora.html");
    ASSERT_FALSE(text.isEmpty());

    for (const QString &ext : InputExtensions())
        EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(ext) + "\\b")))
            << ext.toStdString();
    const QStringList profiles = QDir(kAppDir + "/Profiles").entryList({"*.bpf"}, QDir::Files);
    ASSERT_FALSE(profiles.isEmpty());
    for (QString profile : profiles)
        EXPECT_TRUE(text.contains(profile.chopped(4))) << profile.toStdString();

    TSettingForm::Links links;
    links.preferencesFile = app.preferences();
    QWidget owner;
    TSettingForm settings(&owner, links);
    const QList<QCheckBox *> boxes = settings.findChildren<QCheckBox *>();
    ASSERT_GE(boxes.size(), 6);
    for (const QCheckBox *box : boxes)
        EXPECT_TRUE(text.contains(caption(box))) << caption(box).toStdString();
}

}  // namespace
