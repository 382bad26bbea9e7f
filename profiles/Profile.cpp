/*
 * Reads output profiles: INI files with a [Main] section holding "Type" and one section per option
 * list, each holding "Items", "Caption<n>", "value<n>", "Index" and "Description". Every call
 * passes the path down to platform::ini, and nothing is cached here. ReadProfile checks that the
 * file exists, then walks kLoadOrder and fills one OptionList per section. The remaining readers
 * each fetch a single key by section and entry number.
 */
#include "profiles/Profile.h"

#include "platform/Files.h"
#include "platform/Ini.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace profiles {

namespace ini = platform::ini;

// These strings are both the INI section names and the list boxes' hints. A value outside the enum
// falls out of the switch and returns an empty string.
QString sectionName(Section section) {
    switch (section) {
        case Section::VideoCodec:
            return QStringLiteral("Video Codec");
        case Section::VideoSize:
            return QStringLiteral("Video Size");
        case Section::VideoBitrate:
            return QStringLiteral("Video Bitrate");
        case Section::Aspect:
            return QStringLiteral("Aspect");
        case Section::AudioCodec:
            return QStringLiteral("Audio Codec");
        case Section::Mp3Encode:
            return QStringLiteral("MP3 Encode");
        case Section::VbrQuality:
            return QStringLiteral("VBR Quality");
        case Section::AbrCbrBitrate:
            return QStringLiteral("ABR CBR Bitrate");
        case Section::AudioBitrate:
            return QStringLiteral("Audio Bitrate");
        case Section::SampleRate:
            return QStringLiteral("Sample Rate");
        case Section::Channels:
            return QStringLiteral("Channels");
        case Section::FrameRate:
            return QStringLiteral("Frame Rate");
    }
    return {};
}

bool IsCopyType(const QString &type) {
    // "copy", "Copy" and "COPY" all match.
    return type.compare(kCopyType, Qt::CaseInsensitive) == 0;
}

QString ReadProfileType(const QString &path) {
    return ini::readString(path, QStringLiteral("Main"), QStringLiteral("Type"),
                           QStringLiteral("avi"));
}

// For example, ("C:/App/", "MP4") gives "C:/App/Profiles/MP4.bpf". No separator is added, so
// appFolder must end in one.
QString ProfileFile(const QString &appFolder, const QString &name) {
    return appFolder + QStringLiteral("Profiles/") + name + QStringLiteral(".bpf");
}

Result<ProfileContents> ReadProfile(const QString &path) {
    if (!platform::files::fileExists(path))
        return Failure{QCoreApplication::translate("Profile", "There is no profile file %1")
                           .arg(QDir::toNativeSeparators(path))};
    ProfileContents contents;
    contents.type = ReadProfileType(path);
    for (Section section : kLoadOrder) {
        const QString name = sectionName(section);
        OptionList &list = contents[section];
        const int items =
            std::min(ini::readInteger(path, name, QStringLiteral("Items"), 0), kMaxItems);
        for (int i = 0; i < items; ++i)
            list.captions.append(
                ini::readString(path, name, QStringLiteral("Caption%1").arg(i), QString()));
        const int index = ini::readInteger(path, name, QStringLiteral("Index"), -1);
        // Checked against the captions actually read: with 3 items, an "Index" of 3 becomes -1.
        list.index = index >= 0 && index < list.captions.size() ? index : -1;
    }
    return contents;
}

QString ReadProfileValue(const QString &path,
                         Section section,
                         int entry,
                         const QString &defaultValue) {
    return ReadProfileValue(path, sectionName(section), entry, defaultValue);
}

QString ReadProfileValue(const QString &path,
                         const QString &section,
                         int entry,
                         const QString &defaultValue) {
    // Entry 2 reads key "value2", and entry -1 reads "value-1".
    return ini::readString(path, section, QStringLiteral("value%1").arg(entry), defaultValue);
}

QString ReadProfileCaption(const QString &path, Section section, int entry) {
    return ini::readString(path, sectionName(section), QStringLiteral("Caption%1").arg(entry),
                           QString());
}

QString ReadDescription(const QString &path, const QString &section) {
    return ini::readString(path, section, QStringLiteral("Description"), QString());
}

}  // namespace profiles
