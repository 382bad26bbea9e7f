#pragma once

#include <QCoreApplication>
#include <QString>

// Program-wide texts. Those that a window shows in the user's language are marked for the
// translations here, in context "Program", and translated where they are shown.
inline const QString kProgramName = QStringLiteral("Splicora");
// What a first start chooses, with no profile and no output file remembered: the profile for
// today's clips, and an output of this name (and the profile's extension) in the videos folder.
inline const QString kFirstStartProfile = QStringLiteral("MP4 (H.264 and AAC)");
inline const QString kFirstOutputName =
    QStringLiteral(QT_TRANSLATE_NOOP("Program", "Joined video"));
inline const QString kDefaultVersion = QStringLiteral("2.0");
// The program's one reverse-DNS name: its desktop entry, icon and metainfo carry it (the install
// rules spell it SPLICORA_APP_ID), and desktop shells match its windows to the entry by it.
inline const QString kAppId = QStringLiteral("org.splicora.Splicora");

// The maker's identity, shown and opened by the About box and the logo.
inline const QString kHomePageUrl = QStringLiteral("https://splicora.example.com/");
inline const QString kCompanyName = QStringLiteral("Splicora Workshop");
inline const QString kNoticeYears = QStringLiteral("2024-2026");
inline const QString kNoticeLeadIn = QStringLiteral(QT_TRANSLATE_NOOP("Program", "Copyright (C) "));
inline const QString kNoticeClosing =
    QStringLiteral(QT_TRANSLATE_NOOP("Program", "All rights reserved."));
inline const QString kTechSupportMail = QStringLiteral("support@splicora.example.com");
inline const QString kSalesSupportMail = QStringLiteral("sales@splicora.example.com");

// The maker's other programs, each with its web page.
struct OtherProduct {
    QString name;
    QString url;
};
inline const OtherProduct kOtherProducts[3] = {
    {QStringLiteral("Splicora Trimmer"), QStringLiteral("https://splicora.example.com/trimmer/")},
    {QStringLiteral("Splicora Converter"),
     QStringLiteral("https://splicora.example.com/converter/")},
    {QStringLiteral("Splicora Frame Grabber"),
     QStringLiteral("https://splicora.example.com/frame-grabber/")},
};

// A text of this file as a window shows it.
inline QString ProgramText(const QString &text) {
    return QCoreApplication::translate("Program", text.toUtf8().constData());
}

// Files of the application folder.
inline const QString kPreferencesFile = QStringLiteral("Preferences.ini");
inline const QString kProfilesFolder = QStringLiteral("Profiles/");
inline const QString kProfileExt = QStringLiteral(".bpf");
inline const QString kEncoderFile = QStringLiteral("asapi.dll");
inline const QString kHelpFile = QStringLiteral("Splicora.html");
inline const QString kTranslationsFolder = QStringLiteral("translations/");
