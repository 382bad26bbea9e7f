#pragma once

#include <QString>

// Program-wide texts.
inline const QString kProgramName = QStringLiteral("Splicora");
inline const QString kDefaultVersion = QStringLiteral("2.0");
// The desktop's name for the program: its desktop entry is <id>.desktop, its icon <id>.
inline const QString kDesktopId = QStringLiteral("com.example.splicora");

// The maker's identity, shown and opened by the About box and the logo.
inline const QString kHomePageUrl = QStringLiteral("https://splicora.example.com/");
inline const QString kCompanyName = QStringLiteral("Splicora Workshop");
inline const QString kNoticeYears = QStringLiteral("2024-2026");
inline const QString kNoticeLeadIn = QStringLiteral("Copyright (C) ");
inline const QString kNoticeClosing = QStringLiteral("All rights reserved.");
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

// Files of the application folder.
inline const QString kPreferencesFile = QStringLiteral("Preferences.ini");
inline const QString kProfilesFolder = QStringLiteral("Profiles/");
inline const QString kProfileExt = QStringLiteral(".bpf");
inline const QString kEncoderFile = QStringLiteral("asapi.dll");
inline const QString kHelpFile = QStringLiteral("Splicora.html");
