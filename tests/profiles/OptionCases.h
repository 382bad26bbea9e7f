#pragma once

#include "profiles/OutputFields.h"
#include "profiles/Profile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// The output settings that a person reaches from a profile: the profile as it loads, then each
// list set to each of its entries (and to none) with the rest as loaded, then manual sizes and
// audio bitrates typed by hand. Each case has a name that stays the same as long as the profile
// does, so that what the options render can be kept and compared case by case.
struct FieldsCase {
    QString name;
    profiles::OutputFields fields;
};

// The settings as one line of JSON, and back; none for a text that is not such a line.
inline QString FieldsText(const profiles::OutputFields &f) {
    const QJsonObject object{
        {"vcodec", f.vcodec},
        {"vbitrate", f.vbitrate},
        {"aspect", f.aspect},
        {"selectSize", f.selectSize},
        {"videoSize", f.videoSize},
        {"manualSize", f.manualSize},
        {"width", f.width},
        {"height", f.height},
        {"acodec", f.acodec},
        {"abitrate", f.abitrate},
        {"encodeTo", f.encodeTo},
        {"quality", f.quality},
        {"bitrate", f.bitrate},
        {"channels", f.channels},
        {"srate", f.srate},
        {"acodecText", f.acodecText},
        {"bitrateEntry", f.bitrateEntry},
        {"vbitrateEntry", f.vbitrateEntry},
        {"frameRate", f.frameRate},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

inline std::optional<profiles::OutputFields> FieldsFromText(const QString &text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    profiles::OutputFields f;
    f.vcodec = o["vcodec"].toInt(-1);
    f.vbitrate = o["vbitrate"].toString();
    f.aspect = o["aspect"].toInt(-1);
    f.selectSize = o["selectSize"].toBool(true);
    f.videoSize = o["videoSize"].toInt(-1);
    f.manualSize = o["manualSize"].toBool();
    f.width = o["width"].toString();
    f.height = o["height"].toString();
    f.acodec = o["acodec"].toInt(-1);
    f.abitrate = o["abitrate"].toString();
    f.encodeTo = o["encodeTo"].toInt(-1);
    f.quality = o["quality"].toInt(-1);
    f.bitrate = o["bitrate"].toString();
    f.channels = o["channels"].toInt(-1);
    f.srate = o["srate"].toString();
    f.acodecText = o["acodecText"].toString();
    f.bitrateEntry = o["bitrateEntry"].toInt(-1);
    // Settings recorded before these lists were read have none selected.
    f.vbitrateEntry = o["vbitrateEntry"].toInt(-1);
    f.frameRate = o["frameRate"].toInt(-1);
    return f;
}

namespace option_cases {

inline QString captionAt(const profiles::OptionList &list, int entry) {
    return entry >= 0 && entry < list.captions.size() ? list.captions.at(entry) : QString();
}

// Selects entry in the section's box as the dialog does: a fixed box keeps the entry, an editable
// one shows its caption as its text; the audio codec's caption picks the encoder.
inline void select(profiles::OutputFields &f,
                   const profiles::ProfileContents &contents,
                   profiles::Section section,
                   int entry) {
    using profiles::Section;
    const QString caption = captionAt(contents[section], entry);
    switch (section) {
        case Section::VideoCodec:
            f.vcodec = entry;
            break;
        case Section::VideoSize:
            f.videoSize = entry;
            break;
        case Section::VideoBitrate:
            f.vbitrate = caption;
            f.vbitrateEntry = entry;
            break;
        case Section::Aspect:
            f.aspect = entry;
            break;
        case Section::AudioCodec:
            f.acodec = entry;
            f.acodecText = caption;
            break;
        case Section::Mp3Encode:
            f.encodeTo = entry;
            break;
        case Section::VbrQuality:
            f.quality = entry;
            break;
        case Section::AbrCbrBitrate:
            f.bitrate = caption;
            f.bitrateEntry = entry;
            break;
        case Section::AudioBitrate:
            f.abitrate = caption;
            break;
        case Section::SampleRate:
            f.srate = caption;
            break;
        case Section::Channels:
            f.channels = entry;
            break;
        case Section::FrameRate:
            f.frameRate = entry;
            break;
    }
}

}  // namespace option_cases

inline std::vector<FieldsCase> FieldsCasesOf(const profiles::ProfileContents &contents) {
    using profiles::Section;
    profiles::OutputFields loaded;
    for (Section section : profiles::kLoadOrder)
        option_cases::select(loaded, contents, section, contents[section].index);

    std::vector<FieldsCase> cases{{QStringLiteral("as loaded"), loaded}};
    for (Section section : profiles::kLoadOrder) {
        for (int entry = -1; entry < contents[section].captions.size(); ++entry) {
            FieldsCase c{profiles::sectionName(section) + QStringLiteral(" entry %1").arg(entry),
                         loaded};
            option_cases::select(c.fields, contents, section, entry);
            cases.push_back(c);
        }
    }
    const struct {
        const char *width;
        const char *height;
    } kManual[] = {{"400", "300"}, {"720", ""}, {"", ""}, {"-5", "x"}, {"1920", "1080"}};
    for (const auto &size : kManual) {
        FieldsCase c{QStringLiteral("manual %1:%2").arg(size.width, size.height), loaded};
        c.fields.selectSize = false;
        c.fields.manualSize = true;
        c.fields.width = QString::fromLatin1(size.width);
        c.fields.height = QString::fromLatin1(size.height);
        cases.push_back(c);
    }
    // Typed audio bitrates, with each audio codec: MP2 caps at 128, whatever is typed goes
    // through as it stands otherwise.
    for (int entry = 0; entry < contents[Section::AudioCodec].captions.size(); ++entry) {
        for (const char *typed : {"129", "192", "64", "abc", ""}) {
            FieldsCase c{QStringLiteral("audio codec entry %1, audio bitrate '%2'")
                             .arg(entry)
                             .arg(QString::fromLatin1(typed)),
                         loaded};
            option_cases::select(c.fields, contents, Section::AudioCodec, entry);
            c.fields.abitrate = QString::fromLatin1(typed);
            cases.push_back(c);
        }
    }
    // Every MP3 mode with every audio codec, and so with MP3 where the profile offers it.
    for (int acodec = 0; acodec < contents[Section::AudioCodec].captions.size(); ++acodec) {
        for (int mode = -1; mode < contents[Section::Mp3Encode].captions.size(); ++mode) {
            FieldsCase c{
                QStringLiteral("audio codec entry %1, MP3 Encode entry %2").arg(acodec).arg(mode),
                loaded};
            option_cases::select(c.fields, contents, Section::AudioCodec, acodec);
            option_cases::select(c.fields, contents, Section::Mp3Encode, mode);
            cases.push_back(c);
        }
    }
    // A typed MP3 bitrate keeps the selected entry's value: the text is not what is encoded.
    FieldsCase typedMp3{QStringLiteral("typed MP3 bitrate"), loaded};
    typedMp3.fields.bitrate = QStringLiteral("999");
    cases.push_back(typedMp3);
    return cases;
}
