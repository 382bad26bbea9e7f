#include "encoder/ProgramStream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace asapi {

namespace {

constexpr uint8_t kPackStart = 0xba;
constexpr uint8_t kEndCode = 0xb9;
constexpr uint8_t kPrivateStream1 = 0xbd;

// An audio PES packet as it lies in the file: where its header is and how to take its time out.
struct FoundPes {
    AudioPes pes;
    int64_t fileOffset = 0;
    std::vector<uint8_t> header;  // from the start code to the payload
    bool mpeg2 = false;
};

bool isMpegAudio(uint8_t code) {
    return code >= 0xc0 && code <= 0xdf;
}

// The length of the header of the PES packet in `b` (from its start code), its time's presence
// and its kind; nullopt where it is not one that this reads.
struct PesHeader {
    size_t length = 0;
    bool stamped = false;
    bool mpeg2 = false;
};

std::optional<PesHeader> readHeader(const std::vector<uint8_t> &b) {
    if (b.size() < 9)
        return std::nullopt;
    PesHeader h;
    if ((b[6] & 0xc0) == 0x80) {
        h.mpeg2 = true;
        h.stamped = b[7] & 0x80;
        h.length = 9 + b[8];
    } else {
        size_t i = 6;
        while (i < b.size() && b[i] == 0xff)
            ++i;
        if (i + 1 < b.size() && (b[i] & 0xc0) == 0x40)
            i += 2;  // the decoder's buffer size
        if (i >= b.size())
            return std::nullopt;
        if ((b[i] & 0xf0) == 0x20) {
            h.stamped = true;
            h.length = i + 5;
        } else if ((b[i] & 0xf0) == 0x30) {
            h.stamped = true;
            h.length = i + 10;
        } else if (b[i] == 0x0f) {
            h.length = i + 1;
        } else {
            return std::nullopt;
        }
    }
    if (h.length > b.size())
        return std::nullopt;
    return h;
}

// The same header without its time, in as many bytes: the time's bytes become stuffing. False
// where stuffing cannot take them.
bool unstamp(std::vector<uint8_t> &b, bool mpeg2) {
    if (mpeg2) {
        const size_t timeBytes = (b[7] & 0xc0) == 0xc0 ? 10 : 5;
        // The optional fields after the time move up; stuffing closes the header.
        std::vector<uint8_t> fields(b.begin() + 9 + timeBytes, b.end());
        fields.resize(b.size() - 9, 0xff);
        std::copy(fields.begin(), fields.end(), b.begin() + 9);
        b[7] &= 0x3f;
        return true;
    }
    size_t i = 6;
    while (b[i] == 0xff)
        ++i;
    const size_t stuffing = i - 6;
    std::vector<uint8_t> buffer;
    if ((b[i] & 0xc0) == 0x40) {
        buffer.assign(b.begin() + i, b.begin() + i + 2);
        i += 2;
    }
    const size_t timeBytes = b.size() - i;
    // MPEG-1 allows 16 stuffing bytes.
    if (stuffing + timeBytes - 1 > 16)
        return false;
    std::vector<uint8_t> rebuilt(stuffing + timeBytes - 1, 0xff);
    rebuilt.insert(rebuilt.end(), buffer.begin(), buffer.end());
    rebuilt.push_back(0x0f);
    std::copy(rebuilt.begin(), rebuilt.end(), b.begin() + 6);
    return true;
}

// Reads `size` bytes at `offset`: true when all of them were there, false at the file's end, a
// failure when the system could not read.
Expected<bool> readAt(std::fstream &file, int64_t offset, uint8_t *data, size_t size) {
    file.clear();
    file.seekg(offset);
    file.read(reinterpret_cast<char *>(data), static_cast<std::streamsize>(size));
    if (file.bad())
        return Failure{std::strerror(errno)};
    return static_cast<size_t>(file.gcount()) == size;
}

// Every packet of the file's audio stream, in order; it stops at the first thing that is not a
// pack or a packet, keeping what it found before, and fails when a read fails.
Expected<std::vector<FoundPes>> findAudio(std::fstream &file) {
    std::vector<FoundPes> found;
    std::optional<uint8_t> audio;
    int64_t soundBytes = 0;
    int64_t pos = 0;
    std::array<uint8_t, 14> start{};
    // Whether the bytes at `pos` are all there; a failed read ends the walk with its reason.
    std::optional<std::string> readError;
    const auto read = [&](uint8_t *data, size_t size) {
        auto got = readAt(file, pos, data, size);
        if (!got)
            readError = got.error();
        return got && got.value();
    };
    while (read(start.data(), 4) && start[0] == 0 && start[1] == 0 && start[2] == 1) {
        const uint8_t code = start[3];
        if (code == kEndCode) {
            pos += 4;
            continue;
        }
        if (code == kPackStart) {
            if (!read(start.data(), start.size()))
                break;
            pos += (start[4] & 0xc0) == 0x40 ? 14 + (start[13] & 7) : 12;
            continue;
        }
        if (!read(start.data(), 6))
            break;
        const int64_t total = 6 + (start[4] << 8 | start[5]);
        if (isMpegAudio(code) || code == kPrivateStream1) {
            std::vector<uint8_t> header(static_cast<size_t>(std::min<int64_t>(total, 64)));
            if (!read(header.data(), header.size()))
                break;
            auto h = readHeader(header);
            size_t payload = h ? h->length : 0;
            bool ours = h.has_value();
            if (ours && code == kPrivateStream1) {
                // AC-3 substreams: an id, a frame count and the first frame's place.
                ours = payload + 4 <= header.size() && (header[payload] & 0xf8) == 0x80 &&
                       (!audio || *audio == header[payload]);
                if (ours && !audio)
                    audio = header[payload];
            } else if (ours) {
                ours = !audio || *audio == code;
                if (ours && !audio)
                    audio = code;
            }
            if (ours) {
                FoundPes pes;
                pes.fileOffset = pos;
                pes.mpeg2 = h->mpeg2;
                pes.header.assign(header.begin(), header.begin() + h->length);
                const int64_t skipped = code == kPrivateStream1 ? 4 : 0;
                pes.pes.start = soundBytes;
                pes.pes.bytes = total - static_cast<int64_t>(h->length) - skipped;
                pes.pes.stamped = h->stamped;
                soundBytes += pes.pes.bytes;
                found.push_back(std::move(pes));
            }
        }
        pos += total;
    }
    if (readError)
        return Failure{*readError};
    return found;
}

}  // namespace

std::vector<size_t> packetsToUnstamp(const std::vector<AudioPes> &packets,
                                     const std::vector<int> &frameSizes,
                                     int64_t splitBytes) {
    std::vector<size_t> result;
    size_t frame = 0;
    int64_t frameStart = 0;
    for (size_t i = 0; i + 1 < packets.size(); ++i) {
        const int64_t end = packets[i].start + packets[i].bytes;
        const int64_t splitFrom = std::max(packets[i].start, end - splitBytes);
        bool split = false;
        while (frame < frameSizes.size() && frameStart < end) {
            split = split || frameStart >= splitFrom;
            frameStart += frameSizes[frame++];
        }
        if (split && packets[i + 1].stamped)
            result.push_back(i + 1);
    }
    return result;
}

Status unstampSplitAudioFrames(const std::string &path, const std::vector<int> &frameSizes) {
    const std::string failure = "cannot fix the audio times of '" + path + "': ";
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        return Failure{failure + std::strerror(errno)};
    auto walk = findAudio(file);
    if (!walk)
        return Failure{failure + walk.error()};
    std::vector<FoundPes> &found = walk.value();
    file.clear();  // the walk ends with a read past the end, which is no failure
    std::vector<AudioPes> packets;
    packets.reserve(found.size());
    for (const FoundPes &pes : found)
        packets.push_back(pes.pes);
    for (size_t index : packetsToUnstamp(packets, frameSizes, kSplitHeaderBytes)) {
        FoundPes &pes = found[index];
        if (!unstamp(pes.header, pes.mpeg2))
            continue;
        file.clear();
        file.seekp(pes.fileOffset);
        file.write(reinterpret_cast<const char *>(pes.header.data()),
                   static_cast<std::streamsize>(pes.header.size()));
        if (!file)
            return Failure{failure + std::strerror(errno)};
    }
    file.flush();
    if (!file)
        return Failure{failure + std::strerror(errno)};
    return {};
}

}  // namespace asapi
