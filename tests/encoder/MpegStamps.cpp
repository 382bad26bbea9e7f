/*
 * Finds the PES headers in raw MPEG program-stream bytes or 188-byte transport-stream packets, and
 * records where each header's 5-byte PTS and DTS fields lie as offsets into the same string.
 * programStreamStamps and transportStreamStamps each locate headers and hand them to stampsOf,
 * which reads MPEG-2 or MPEG-1 header syntax. Only headers with a well-marked PTS are returned.
 * readStamp, writeStamp and moveStamps then work on those offsets in place, so the offsets hold
 * only while the bytes keep their layout.
 */
#include "MpegStamps.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace asapi::test {

namespace {

// Stamps are 33 bits wide, so they wrap at 2^33 ticks.
constexpr int64_t kWrap = int64_t(1) << 33;

// Reads through unsigned char so that bytes above 0x7F shift and compare as 0..255, not as
// negative values.
unsigned char byteAt(const std::string &bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The stream ids whose headers are searched for stamps; stampsOf also marks ids 0xE0..0xEF as
// pictures.
bool isPesWithStamps(int id) {
    return id == 0xBD || (id >= 0xC0 && id <= 0xEF);
}

// A stamp counts only if all 5 bytes lie before end and its first, third and fifth bytes each have
// the marker bit set.
bool marked(const std::string &bytes, size_t at, size_t end) {
    return at + 5 <= end && (byteAt(bytes, at) & 1) && (byteAt(bytes, at + 2) & 1) &&
           (byteAt(bytes, at + 4) & 1);
}

// The stamps of the PES header at `at`, in MPEG-2 or MPEG-1 syntax, within `end`; pts 0: none.
PesStamps stampsOf(const std::string &bytes, size_t at, size_t end) {
    PesStamps pes;
    pes.header = at;
    const int id = byteAt(bytes, at + 3);
    pes.stream = id;
    pes.pictures = id >= 0xE0 && id <= 0xEF;
    // Nine bytes cover the start code, id, length and the three fixed MPEG-2 header bytes; a
    // shorter header is returned without stamps.
    if (at + 9 > end)
        return pes;
    size_t pts = 0;
    size_t dts = 0;
    // Top bits '10' mark MPEG-2 syntax. The next byte's two high bits are the PTS/DTS flags: 2
    // means PTS only, 3 means both, each in a 5-byte field after the 9-byte fixed part.
    if ((byteAt(bytes, at + 6) & 0xC0) == 0x80) {
        const int flags = byteAt(bytes, at + 7) >> 6;
        if (flags & 2)
            pts = at + 9;
        if (flags == 3)
            dts = at + 14;
    } else {
        // MPEG-1 syntax: skip 0xFF stuffing, then a 2-byte field whose first byte begins '01'; the
        // next high nibble is 2 for a PTS, or 3 for a PTS followed by a DTS.
        size_t i = at + 6;
        while (i < end && byteAt(bytes, i) == 0xFF)
            ++i;
        if (i < end && (byteAt(bytes, i) & 0xC0) == 0x40)
            i += 2;
        if (i >= end)
            return pes;
        const int kind = byteAt(bytes, i) >> 4;
        if (kind == 2 || kind == 3)
            pts = i;
        if (kind == 3)
            dts = i + 5;
    }
    // A DTS is kept only together with a valid PTS, so pts 0 means the header has neither.
    if (pts && marked(bytes, pts, end)) {
        pes.pts = pts;
        if (dts && marked(bytes, dts, end))
            pes.dts = dts;
    }
    return pes;
}

}  // namespace

std::vector<PesStamps> programStreamStamps(const std::string &bytes) {
    static const std::string kStart("\0\0\1", 3);
    std::vector<PesStamps> found;
    size_t at = bytes.find(kStart);
    while (at != std::string::npos && at + 6 <= bytes.size()) {
        const int id = byteAt(bytes, at + 3);
        size_t next = at + 4;
        if (isPesWithStamps(id)) {
            const size_t length = (byteAt(bytes, at + 4) << 8) | byteAt(bytes, at + 5);
            // The packet ends 6 + length bytes after its start, held to the end of the bytes when
            // a file is cut off.
            const PesStamps pes = stampsOf(bytes, at, std::min(bytes.size(), at + 6 + length));
            if (pes.pts)
                found.push_back(pes);
            // Resumes after the packet so start codes inside its payload are not read as headers;
            // other ids move on by four bytes only.
            next = at + 6 + length;
        }
        at = bytes.find(kStart, next);
    }
    return found;
}

std::vector<PesStamps> transportStreamStamps(const std::string &bytes) {
    std::vector<PesStamps> found;
    // Packets are taken at every 188 bytes from offset 0; one out of step is skipped, with no
    // search for the next sync byte.
    for (size_t at = 0; at + 188 <= bytes.size(); at += 188) {
        if (byteAt(bytes, at) != 0x47 || !(byteAt(bytes, at + 1) & 0x40))
            continue;
        // Bit 2 means an adaptation field follows, with its length in its first byte; bit 1 means
        // the packet has a payload.
        const int control = (byteAt(bytes, at + 3) >> 4) & 3;
        size_t start = at + 4;
        if (control & 2)
            start += 1 + byteAt(bytes, at + 4);
        if (!(control & 1) || start + 9 > at + 188 || bytes.compare(start, 3, "\0\0\1", 3) != 0 ||
            !isPesWithStamps(byteAt(bytes, start + 3)))
            continue;
        PesStamps pes = stampsOf(bytes, start, at + 188);
        // For a transport stream, the stream is the packet's 13-bit PID, not the PES stream id.
        pes.stream = ((byteAt(bytes, at + 1) & 0x1F) << 8) | byteAt(bytes, at + 2);
        if (pes.pts)
            found.push_back(pes);
    }
    return found;
}

int64_t readStamp(const std::string &bytes, size_t at) {
    // Joins 3 + 8 + 7 + 8 + 7 = 33 bits, skipping the marker bit at the low end of the first,
    // third and fifth bytes.
    return (int64_t((byteAt(bytes, at) >> 1) & 7) << 30) | (int64_t(byteAt(bytes, at + 1)) << 22) |
           (int64_t(byteAt(bytes, at + 2) >> 1) << 15) | (int64_t(byteAt(bytes, at + 3)) << 7) |
           (byteAt(bytes, at + 4) >> 1);
}

void writeStamp(std::string &bytes, size_t at, int64_t ticks) {
    // Brings any value, negative ones too, into 0..2^33-1: for example, -90000 becomes 2^33 -
    // 90000.
    const int64_t value = ((ticks % kWrap) + kWrap) % kWrap;
    // Keeps the first byte's high nibble, which is the prefix before the stamp bits, and sets each
    // marker bit again.
    bytes[at] = char((byteAt(bytes, at) & 0xF0) | (((value >> 30) & 7) << 1) | 1);
    bytes[at + 1] = char((value >> 22) & 0xFF);
    bytes[at + 2] = char((((value >> 15) & 0x7F) << 1) | 1);
    bytes[at + 3] = char((value >> 7) & 0xFF);
    bytes[at + 4] = char(((value & 0x7F) << 1) | 1);
}

void moveStamps(std::string &bytes, const PesStamps &pes, int64_t ticks) {
    writeStamp(bytes, pes.pts, readStamp(bytes, pes.pts) + ticks);
    if (pes.dts)
        writeStamp(bytes, pes.dts, readStamp(bytes, pes.dts) + ticks);
}

std::string readBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace asapi::test
