// Audio times in a finished MPEG program stream (MPG, VOB) that readers can follow.
//
// The muxer cuts the sound into PES packets without regard for its frames and stamps each packet
// with the time of the first frame that starts in it. A frame that starts in the last few bytes
// of a packet has its header split across two packets; FFmpeg's reader finds the frame only in
// the next packet and gives it that packet's time, which belongs to the frame after it: two
// frames with one time, "non monotonically increasing dts" when the file is decoded. The packet
// after such a split header is left unstamped; the reader then counts the times on from the
// frames before, which are right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder/Expected.h"

namespace asapi {

// The bytes at the end of a PES packet in which an AC-3 frame's start leaves its header split:
// its header has 7 bytes, and FFmpeg's reader was seen to go wrong at up to 6 and right at 8;
// the rest is margin, since a packet left unstamped costs nothing.
constexpr int64_t kSplitHeaderBytes = 16;

// One audio PES packet as its payload lies in the sound's bytes.
struct AudioPes {
    int64_t start = 0;  // offset of its first byte in the sound
    int64_t bytes = 0;
    bool stamped = false;
};

// Which packets to leave unstamped: those after a packet in whose last `splitBytes` bytes a frame
// starts. `frameSizes` are the sizes of the sound's frames in order, as they went to the muxer.
std::vector<size_t> packetsToUnstamp(const std::vector<AudioPes> &packets,
                                     const std::vector<int> &frameSizes,
                                     int64_t splitBytes);

// Reads the program stream at `path` and clears the time of every audio packet that
// packetsToUnstamp names, in place; its sizes stay as they are. The audio is the file's first
// MPEG audio stream or AC-3 substream.
Status unstampSplitAudioFrames(const std::string &path, const std::vector<int> &frameSizes);

}  // namespace asapi
