/*
 * Reads H.264 and HEVC codec set-up data to learn how packets frame their NAL units, and rewrites
 * the parameter sets it holds in that framing. nalLengthSize tells MP4-style records from Annex B
 * data by their first bytes. parameterSetsForPackets relies on it and walks an MP4-style record
 * with Reader. Reader marks any read past the end instead of stopping, so a single ok() check
 * after the walk covers every field. Annex B set-up is returned as it stands.
 */
#include "encoder/ParameterSets.h"

namespace asapi {

namespace {

// Annex B data opens with a three- or four-byte start code.
bool isAnnexB(const std::vector<uint8_t> &setup) {
    return (setup.size() >= 3 && setup[0] == 0 && setup[1] == 0 && setup[2] == 1) ||
           (setup.size() >= 4 && setup[0] == 0 && setup[1] == 0 && setup[2] == 0 && setup[3] == 1);
}

// Reads the set-up's fields in order; any read past the end spoils the whole reading.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t> &bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    // Past the end it gives 0 and marks the reading bad, so the loops that check ok() stop there.
    unsigned byte() {
        if (m_at >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return m_bytes[m_at++];
    }
    unsigned word() {
        // The high byte is read in its own statement, because the order of two byte() calls in one
        // expression is unspecified.
        unsigned high = byte();
        return (high << 8) | byte();
    }
    void skip(size_t count) {
        // The check is on the bytes that remain, so m_at + count cannot overflow.
        if (m_bytes.size() - m_at < count)
            m_ok = false;
        else
            m_at += count;
    }
    // Copies one unit of `size` bytes behind a length field of `lengthSize` bytes.
    void unit(size_t size, int lengthSize, std::vector<uint8_t> &out) {
        if (m_bytes.size() - m_at < size) {
            m_ok = false;
            return;
        }
        // The length is written big-endian in lengthSize bytes: size 300 with lengthSize 4 gives
        // 00 00 01 2C.
        for (int i = lengthSize - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(size >> (8 * i)));
        out.insert(out.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + size));
        m_at += size;
    }

private:
    const std::vector<uint8_t> &m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

const char *const kUnreadable = "its codec set-up data cannot be read";

}  // namespace

Expected<int> nalLengthSize(AVCodecID codec, const std::vector<uint8_t> &setup) {
    if (isAnnexB(setup))
        return 0;
    // avcC starts with version 1, and the low two bits of byte 4 hold the length size minus one,
    // so 3 there means 4-byte lengths.
    if (codec == AV_CODEC_ID_H264 && setup.size() >= 7 && setup[0] == 1)
        return (setup[4] & 3) + 1;
    // In hvcC the same two bits sit in byte 21.
    if (codec == AV_CODEC_ID_HEVC && setup.size() >= 23 && setup[0] == 1)
        return (setup[21] & 3) + 1;
    return Failure{kUnreadable};
}

Expected<std::vector<uint8_t>> parameterSetsForPackets(AVCodecID codec,
                                                       const std::vector<uint8_t> &setup) {
    auto lengthSize = nalLengthSize(codec, setup);
    if (!lengthSize)
        return Failure{lengthSize.error()};
    if (lengthSize.value() == 0)
        return setup;
    Reader in(setup);
    std::vector<uint8_t> units;
    if (codec == AV_CODEC_ID_H264) {
        // Five header bytes come first; the low five bits of the next byte count the sequence
        // sets, and a whole byte counts the picture sets after them.
        in.skip(5);
        const unsigned sequenceSets = in.byte() & 0x1f;
        for (unsigned i = 0; i < sequenceSets && in.ok(); ++i)
            in.unit(in.word(), lengthSize.value(), units);
        const unsigned pictureSets = in.byte();
        for (unsigned i = 0; i < pictureSets && in.ok(); ++i)
            in.unit(in.word(), lengthSize.value(), units);
    } else {
        // After hvcC's 22 fixed bytes come a count of arrays, each with a type byte, a 16-bit unit
        // count and units with 16-bit lengths.
        in.skip(22);
        const unsigned arrays = in.byte();
        for (unsigned i = 0; i < arrays && in.ok(); ++i) {
            in.byte();  // the units' type
            const unsigned count = in.word();
            for (unsigned j = 0; j < count && in.ok(); ++j)
                in.unit(in.word(), lengthSize.value(), units);
        }
    }
    // A record with no parameter sets counts as unreadable too, as nothing could go in front of a
    // packet.
    if (!in.ok() || units.empty())
        return Failure{kUnreadable};
    return units;
}

}  // namespace asapi
