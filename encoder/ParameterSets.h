// H.264 and HEVC parameter sets moved from the codec's set-up data into the stream, where a clip
// whose set-up differs from the first clip's carries its own in front of its first key frame.
#pragma once

#include <cstdint>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Expected.h"

namespace asapi {

// How the packets of a stream with this set-up data frame their NAL units: the size of each
// unit's length field (1 to 4) for MP4-style set-up (avcC, hvcC), 0 for Annex B start codes.
// Fails for set-up data that is neither.
Expected<int> nalLengthSize(AVCodecID codec, const std::vector<uint8_t> &setup);

// The parameter sets of the set-up data as NAL units framed as the packets frame theirs, ready to
// go in front of a packet's own units.
Expected<std::vector<uint8_t>> parameterSetsForPackets(AVCodecID codec,
                                                       const std::vector<uint8_t> &setup);

}  // namespace asapi
