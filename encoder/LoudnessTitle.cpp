/*
 * Writes and reads the loudness field of an intermediate's sound title, and fills the reserved
 * field in the finished file. Both title builders share the start and the loudness word, so the
 * filled title differs from the reserved one only in its field. writeLoudnessTitle looks for the
 * exact reserved text among the file's bytes and overwrites it in place. loudnessFromTitle parses
 * the filled field back and refuses anything that strays from the pattern, down to the last
 * character.
 */
#include "encoder/LoudnessTitle.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace asapi {

namespace {

// The recorded field: "-23.41 LUFS, true peak -5.20 dBTP", or "silent, ..." for sound below the
// gate. Numbers always with a dot, whatever the locale.
const std::string kLoudnessWord = " loudness ";
const std::string kTitleStart = "asapi";
constexpr size_t kFieldRoom = 48;
const std::string kLufs = " LUFS";
const std::string kSilent = "silent";
const std::string kPeakWords = ", true peak ";
const std::string kDbtp = " dBTP";
const std::string kNoPeak = "-inf";

// to_chars writes a dot whatever the locale, with two decimals, so -23.414 becomes "-23.41".
std::string decimal(double value) {
    char buffer[32];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (ec != std::errc())
        return "0.00";
    return std::string(buffer, end);
}

std::string field(const Loudness &loudness) {
    // Clamped so that the text always fits within kFieldRoom.
    std::string text = loudness.integrated
                           ? decimal(std::clamp(*loudness.integrated, -200.0, 200.0)) + kLufs
                           : kSilent;
    text += kPeakWords;
    text += std::isfinite(loudness.truePeak) ? decimal(std::clamp(loudness.truePeak, -200.0, 200.0))
                                             : kNoPeak;
    return text + kDbtp;
}

// Reads a number at the start of `text` and takes it off; none when there is none.
std::optional<double> takeNumber(std::string_view &text) {
    double value = 0;
    // from_chars takes a leading minus but not a plus, and it reads "inf" and "nan", which the
    // finiteness check then turns away.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

bool takeWord(std::string_view &text, const std::string &word) {
    if (text.substr(0, word.size()) != word)
        return false;
    text.remove_prefix(word.size());
    return true;
}

}  // namespace

std::string titleWithLoudnessRoom(const std::string &title) {
    return (title.empty() ? kTitleStart : title) + kLoudnessWord + std::string(kFieldRoom, '#');
}

std::string titleWithLoudness(const std::string &title, const Loudness &loudness) {
    return (title.empty() ? kTitleStart : title) + kLoudnessWord + field(loudness);
}

std::optional<Loudness> loudnessFromTitle(const char *title) {
    if (!title)
        return std::nullopt;
    std::string_view text(title);
    if (text.substr(0, kTitleStart.size()) != kTitleStart)
        return std::nullopt;
    // The first " loudness " after the start is taken, so a priming label before it is passed
    // over.
    const size_t at = text.find(kLoudnessWord);
    if (at == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(at + kLoudnessWord.size());
    Loudness loudness;
    // The word is tried before a number: "silent" leaves integrated empty, as result() does for
    // sound below the gate.
    if (!takeWord(text, kSilent)) {
        loudness.integrated = takeNumber(text);
        if (!loudness.integrated || !takeWord(text, kLufs))
            return std::nullopt;
    }
    if (!takeWord(text, kPeakWords))
        return std::nullopt;
    // The word is tried first because from_chars would read "-inf" as infinity, which takeNumber
    // refuses.
    if (!takeWord(text, kNoPeak)) {
        const std::optional<double> peak = takeNumber(text);
        if (!peak)
            return std::nullopt;
        loudness.truePeak = *peak;
    }
    // Nothing may follow the field. A field still reserved with '#' fails earlier at the number,
    // and trailing text fails here.
    if (!takeWord(text, kDbtp) || !text.empty())
        return std::nullopt;
    return loudness;
}

Status writeLoudnessTitle(const std::string &path,
                          const std::string &reserved,
                          const std::string &filled) {
    const std::string failure = "cannot record the loudness in '" + path + "': ";
    // An empty reserved text would match at the very start of any file, and a longer filled text
    // would overwrite bytes past the room.
    if (filled.size() > reserved.size() || reserved.empty())
        return Failure{failure + "the measurement does not fit its room"};
    // Opened for both reading and writing without truncating, so the file keeps its length and the
    // match is overwritten where it was read.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        return Failure{failure + std::strerror(errno)};
    // The title is in the header, near the start; reads overlap so that it cannot fall between
    // two of them.
    constexpr size_t kChunk = 1 << 16;
    std::string window;
    std::streamoff windowStart = 0;
    std::vector<char> chunk(kChunk);
    while (true) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (file.bad())
            return Failure{failure + std::strerror(errno)};
        const std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        window.append(chunk.data(), static_cast<size_t>(got));
        const size_t found = window.find(reserved);
        if (found != std::string::npos) {
            std::string replacement = filled;
            // Padding to the reserved length keeps every byte after the title at its offset.
            replacement.resize(reserved.size(), '\0');
            // The last read may have reached the end of the file and set eofbit and failbit;
            // without clear(), the seek and the write would do nothing.
            file.clear();
            file.seekp(windowStart + static_cast<std::streamoff>(found));
            file.write(replacement.data(), static_cast<std::streamsize>(replacement.size()));
            file.flush();
            if (!file)
                return Failure{"cannot write '" + path + "': " + std::strerror(errno)};
            return {};
        }
        // The last reserved.size()-1 bytes stay for the next read, so a title split across two
        // chunks is still found. For example, a 60-byte reserved text after one 65536-byte chunk
        // moves windowStart to 65477.
        const size_t keep = std::min(window.size(), reserved.size() - 1);
        windowStart += static_cast<std::streamoff>(window.size() - keep);
        window.erase(0, window.size() - keep);
    }
    // Reached only once the whole file has been read with no match.
    return Failure{failure + "its sound title is not in the file"};
}

}  // namespace asapi
