#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <array>

// Output profiles: INI files in the Profiles folder, read only. Every reader here opens the file
// afresh and keeps nothing, so that a profile edited on disk is seen by the next read.
namespace profiles {

// The option sections, in the order in which a profile is loaded into the dialog: the eleven
// classic ones, then the frame rate, which a profile may leave out (the classic 30 then).
enum class Section {
    VideoCodec,
    VideoSize,
    VideoBitrate,
    Aspect,
    AudioCodec,
    Mp3Encode,
    VbrQuality,
    AbrCbrBitrate,
    AudioBitrate,
    SampleRate,
    Channels,
    FrameRate,
};
inline constexpr int kSectionCount = 12;
inline constexpr std::array<Section, kSectionCount> kLoadOrder = {
    Section::VideoCodec,   Section::VideoSize,  Section::VideoBitrate, Section::Aspect,
    Section::AudioCodec,   Section::Mp3Encode,  Section::VbrQuality,   Section::AbrCbrBitrate,
    Section::AudioBitrate, Section::SampleRate, Section::Channels,     Section::FrameRate,
};

// The section's name in the file, which is also the hint of its list box ("Video Codec").
QString sectionName(Section section);

// A list of more entries than this is read as this many: a damaged "Items" must not make the
// loader read and show millions of empty entries.
inline constexpr int kMaxItems = 1000;

// What a list box shows after a load: its entries, and the entry selected in advance (-1 for
// none, also when "Index" lies outside the list).
struct OptionList {
    QStringList captions;
    int index = -1;

    friend bool operator==(const OptionList &, const OptionList &) = default;
};

// The "Type" of the profile that joins the videos as they are, without re-encoding: its output's
// type is no fixed one but follows the first video (CopyOutputType in OutputOptions.h). Read
// without regard to letter case, as the other types are where they meet a file name.
inline const QString kCopyType = QStringLiteral("copy");
bool IsCopyType(const QString &type);

// What loading a profile puts into the dialog.
struct ProfileContents {
    QString type;  // "Type" of [Main], "avi" when missing
    std::array<OptionList, kSectionCount> lists;

    bool copies() const { return IsCopyType(type); }

    const OptionList &operator[](Section section) const {
        return lists[static_cast<size_t>(section)];
    }
    OptionList &operator[](Section section) { return lists[static_cast<size_t>(section)]; }
};

// The file of the profile called name: appFolder (ending in a separator) + "Profiles/" + name +
// ".bpf".
QString ProfileFile(const QString &appFolder, const QString &name);

// The output type and every list of the profile; a failure when no file is there.
Result<ProfileContents> ReadProfile(const QString &path);

// The "Type" of [Main] of the profile at path, "avi" when it has none.
QString ReadProfileType(const QString &path);

// The key "value" + entry of the section, or defaultValue when the key (or the file) is missing.
// No entry selected is entry -1, whose key "value-1" no profile holds.
QString ReadProfileValue(const QString &path,
                         Section section,
                         int entry,
                         const QString &defaultValue);
QString ReadProfileValue(const QString &path,
                         const QString &section,
                         int entry,
                         const QString &defaultValue);

// The caption of entry in the section; empty when there is none.
QString ReadProfileCaption(const QString &path, Section section, int entry);

// The one-line "Description" of the section; empty when there is none.
QString ReadDescription(const QString &path, const QString &section);

}  // namespace profiles
