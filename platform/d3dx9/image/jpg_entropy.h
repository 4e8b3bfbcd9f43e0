#pragma once

// A JPG scan's entropy-coded data as the decoder reads it: Huffman codes packed from the high bit
// of each byte, 0xFF 0x00 standing for a data byte 0xFF, and a marker ending the data. With a
// restart interval, the coder pads each interval's codes to a whole byte and follows them with a
// restart marker.

#include "platform/d3dx9/d3dx9_types.h"
#include "platform/d3dx9/image/jpg_markers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace d3dximage {

// A Huffman table as a DHT segment defines it, codes numbered shortest first, ready to decode.
class HuffmanTable {
public:
    static constexpr std::size_t longestCode = 16;

    // From the count of codes of each length and a value per code; nothing when the codes of a
    // length do not fit in it, which the decoder refuses.
    static std::optional<HuffmanTable> make(const std::array<BYTE, longestCode>& counts, const BYTE* values);

    // The code that the 16 bits start with, as its length << 8 | its value; 0 when they start
    // none of the table's. One small integer, so that the lookup stays in registers.
    unsigned code(unsigned bits) const;

private:
    HuffmanTable() = default;

    // Codes of up to fastBits bits by their bits padded to fastBits: length << 8 | value, or 0.
    static constexpr unsigned fastBits = 9;
    std::array<std::uint16_t, 1u << fastBits> fast_{};
    // Past the codes of each length: 16 bits that start with a code of this length or a shorter
    // one are below its limit.
    std::array<unsigned, longestCode + 1> limit_{};
    std::array<unsigned, longestCode + 1> firstCode_{};
    std::array<unsigned, longestCode + 1> firstValue_{};
    std::array<BYTE, 256> values_{};
};

// The tables a block is coded with; no AC table for the DC coefficients of a progressive scan.
struct BlockTables {
    const HuffmanTable* dc;
    const HuffmanTable* ac;
};

// How a scan codes its blocks: MCUs of the same blocks in turn, and restart intervals of MCUs.
struct ScanCoding {
    static constexpr std::size_t maxBlocksPerMcu = jpg::maxComponents * jpg::maxSamplingFactor * jpg::maxSamplingFactor;

    std::size_t mcus;
    std::size_t restartInterval;
    std::array<BlockTables, maxBlocksPerMcu> blocks;
    std::size_t blocksPerMcu;
};

// Whether every restart interval but the last is followed by a restart marker right after its
// codes (true without a restart interval). The decoder ends a scan at the first boundary where
// none follows, leaving the blocks after it unwritten; it fills codes cut short by a marker with
// zero bits. False also for bits that are no code of their table, which the decoder refuses.
bool restartIntervalsWhole(const BYTE* data, const BYTE* end, const ScanCoding& scan);

} // namespace d3dximage
