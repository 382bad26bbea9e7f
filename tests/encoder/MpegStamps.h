// Damage to the stamps of an MPEG program or transport stream, as damaged recordings have it:
// finds the PES headers of a file's bytes and rewrites their 33-bit PTS and DTS in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace asapi::test {

// 90 kHz ticks.
inline constexpr int64_t kTicksPerSecond = 90000;

// One PES header that carries stamps: where it starts in the file, its stream (the PES stream id
// in a program stream, the PID in a transport stream), whether it holds pictures, and where its
// stamps are (dts 0: none).
struct PesStamps {
    size_t header = 0;
    int stream = 0;
    bool pictures = false;
    size_t pts = 0;
    size_t dts = 0;
};

std::vector<PesStamps> programStreamStamps(const std::string &bytes);
std::vector<PesStamps> transportStreamStamps(const std::string &bytes);

int64_t readStamp(const std::string &bytes, size_t at);
// Writes `ticks` modulo 2^33, as a stamp wraps.
void writeStamp(std::string &bytes, size_t at, int64_t ticks);
// Moves a header's PTS and DTS on by `ticks`.
void moveStamps(std::string &bytes, const PesStamps &pes, int64_t ticks);

std::string readBytes(const std::filesystem::path &path);
void writeBytes(const std::filesystem::path &path, const std::string &bytes);

}  // namespace asapi::test
