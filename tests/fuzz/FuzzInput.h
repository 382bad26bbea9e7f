// What every fuzz target shares: the input split into parts, and a check that ends the run with
// a message naming what broke, so that libFuzzer keeps the input and the replay fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The input's parts between NUL bytes, as a command line is kept in /proc/<pid>/cmdline; a
// corpus file is then one argument a line once the NULs are shown as line ends.
inline std::vector<std::string> splitAtNul(const uint8_t *data, size_t size) {
    std::vector<std::string> parts;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\0', start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

[[noreturn]] inline void fail(const char *file,
                              int line,
                              const char *condition,
                              const std::string &detail) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n  %s\n", file, line, condition,
                 detail.c_str());
    std::abort();
}

}  // namespace fuzz

// Checks what must hold for every input; `detail` (a std::string) says what was seen.
#define FUZZ_CHECK(condition, detail)                               \
    do {                                                            \
        if (!(condition))                                           \
            ::fuzz::fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (false)
