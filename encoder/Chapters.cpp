/*
 * Decides chapter handling by container name, repairs text into well-formed UTF-8, and builds and
 * reads back the title that names an intermediate's source. validUtf8 walks the text one sequence
 * at a time through sequenceLength, so every title, whether a file name or read back from a label,
 * passes through the same repair. chaptersAt pairs titles with start frames and closes each
 * chapter at the next one's start.
 */
#include "encoder/Chapters.h"

#include <algorithm>
#include <filesystem>

namespace asapi {

namespace {

const std::string kSourceLabel = "asapi source ";
const std::string kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
size_t sequenceLength(const std::string &text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads 0x80 to 0xC1 and above 0xF4 fall to the last branch: continuation bytes, overlong
    // two-byte starts, or beyond the code range.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as broken, so only its lead is replaced.
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        // Only the second byte has a narrowed range; for example "\xE0\x80\x80" fails there, since
        // 0x80 is below 0xA0.
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max)
            return 0;
    }
    return length;
}

}  // namespace

ChapterSupport chapterSupport(const std::string &container) {
    if (container == "mp4" || container == "mov" || container == "matroska" || container == "webm")
        return ChapterSupport::AtTheEnd;
    if (container == "asf")
        return ChapterSupport::InHeader;
    return ChapterSupport::None;
}

std::string validUtf8(const std::string &text) {
    std::string valid;
    valid.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text, at);
        if (length == 0) {
            valid += kReplacement;
            // Moving on by one byte, not the claimed length, lets a valid sequence that follows a
            // broken lead survive.
            ++at;
        } else {
            valid.append(text, at, length);
            at += length;
        }
    }
    return valid;
}

std::string nameOfPath(const std::string &path) {
    return validUtf8(std::filesystem::path(path).stem().string());
}

std::string sourceLabel(const std::string &name) {
    return kSourceLabel + name;
}

std::optional<std::string> nameFromSourceLabel(const char *title) {
    if (!title)
        return std::nullopt;
    const std::string text = title;
    // A title shorter than the prefix fails this compare too; a title that is the prefix alone
    // gives an empty name.
    if (text.compare(0, kSourceLabel.size(), kSourceLabel) != 0)
        return std::nullopt;
    return validUtf8(text.substr(kSourceLabel.size()));
}

std::vector<Chapter> chaptersAt(const std::vector<std::string> &titles,
                                const std::vector<int64_t> &startFrames,
                                int64_t endFrame) {
    std::vector<Chapter> chapters;
    // Titles or starts beyond the shorter list get no chapter.
    const size_t count = std::min(titles.size(), startFrames.size());
    for (size_t i = 0; i < count; ++i) {
        const int64_t next = i + 1 < count ? startFrames[i + 1] : endFrame;
        // The max keeps a chapter from ending before it starts: starts {0, 100} with endFrame 90
        // give 0–100 and 100–100.
        chapters.push_back({titles[i], startFrames[i], std::max(next, startFrames[i])});
    }
    return chapters;
}

}  // namespace asapi
