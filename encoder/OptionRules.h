// What the numbers in the encoder's options mean. The encoder reads its command line by these
// rules, and the program that writes the command line reads its own options by them too (for the
// room a job needs and the notes on each row), so they are stated once, here. Plain C++: no
// libav, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace asapi::rules {

// "vbitrate" up to this is in kbit/s, anything above in bit/s, as MEncoder reads it.
inline constexpr int64_t kVideoKbitLimit = 16000;

constexpr int64_t videoBitsPerSecond(int64_t vbitrate) {
    return vbitrate <= kVideoKbitLimit ? vbitrate * 1000 : vbitrate;
}

// A bitrate in kbit/s as "vbitrate" carries it: as it is up to the limit, in bit/s above.
constexpr int64_t kbitToVbitrate(int64_t kbit) {
    return kbit <= kVideoKbitLimit ? kbit : kbit * 1000;
}

// "abitrate" of the general audio encoder and "br" of LAME are in kbit/s.
constexpr int64_t kbitToBitsPerSecond(int64_t kbit) {
    return kbit * 1000;
}

// The most kbit/s that bit/s in 64 bits can carry: a bitrate above it is no bitrate for the
// encoder or the program.
inline constexpr int64_t kMostKbit = INT64_MAX / 1000;

// "aspect" is a width and a height split at the first ":" (else at the first "/"), or one
// decimal number: where the sides split, or npos for one number.
template <typename Char>
constexpr std::size_t aspectSplit(std::basic_string_view<Char> text) {
    const auto colon = text.find(Char(':'));
    return colon != std::basic_string_view<Char>::npos ? colon : text.find(Char('/'));
}

}  // namespace asapi::rules
