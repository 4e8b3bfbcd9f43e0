// Walking a scan's codes means decoding their Huffman codes; the decoder offers no way to learn
// where it stopped, so this walk repeats the little of its work that tells: code lengths and the
// bits each value adds, not the coefficients.

#include "platform/d3dx9/image/jpg_entropy.h"

namespace d3dximage {
namespace {

constexpr BYTE zeroRun = 0xF0; // sixteen zero coefficients
constexpr BYTE largestMagnitude = 15;

// The bits of the data up to the marker that ends it, read ahead into a 64-bit buffer.
class BitReader {
public:
    BitReader(const BYTE* data, const BYTE* end) : data_(data, end) {}

    // The next 16 bits, padded with zeros past the end of the data as the decoder pads them. At
    // least 32 bits are read ahead where the data has them, enough for the consume that follows.
    unsigned window()
    {
        if (count_ < 32)
            fill();
        return static_cast<unsigned>(buffer_ >> 48);
    }

    // Passes over count bits (at most 32) after a window; false when the data holds fewer.
    bool consume(unsigned count)
    {
        if (count_ < count) {
            exhausted_ = true;
            return false;
        }
        buffer_ <<= count;
        count_ -= count;
        return true;
    }

    // Whether a read has run past the end of the data.
    bool exhausted() const { return exhausted_; }

    // Passes over the padding of the current byte and the restart marker that must follow it.
    bool restart()
    {
        if (!exhausted_) {
            const unsigned padding = count_ % 8;
            buffer_ <<= padding;
            count_ -= padding;
            if (count_ == 0)
                fill();
            if (count_ > 0)
                return false; // more data before the marker
        }
        const std::optional<BYTE> marker = data_.marker();
        if (!marker || !jpg::restartMarker(*marker))
            return false;
        buffer_ = 0;
        count_ = 0;
        exhausted_ = false;
        data_.resume();
        return true;
    }

private:
    // Reads whole data bytes into the buffer up to the marker that ends the data.
    void fill()
    {
        while (count_ <= 56) {
            const std::optional<BYTE> byte = data_.next();
            if (!byte)
                return;
            buffer_ |= std::uint64_t{*byte} << (56 - count_);
            count_ += 8;
        }
    }

    EntropyCodedData data_;
    std::uint64_t buffer_ = 0; // the unread bits, from the top
    unsigned count_ = 0;
    bool exhausted_ = false;
};

// Passes over the next code of the table and the bits that follow it: as many as its value's low
// four bits say (a coefficient's magnitude). Gives the code as the table does, 0 for bits that
// are no code of the table; the reader tells when the data has run out on the way.
unsigned skipCode(BitReader& reader, const HuffmanTable& table)
{
    const unsigned code = table.code(reader.window());
    if (code != 0)
        reader.consume((code >> 8) + (code & 0x0F));
    return code;
}

// Passes over one block: a DC difference, and the AC coefficients as runs of zeros and values
// up to the end of the block. False for a code its table lacks.
bool skipBlock(BitReader& reader, const BlockTables& tables)
{
    const unsigned dc = skipCode(reader, *tables.dc);
    if (dc == 0 || (dc & 0xFF) > largestMagnitude)
        return false;
    if (tables.ac == nullptr)
        return true;
    for (std::size_t k = 1; k < jpg::blockCoefficients && !reader.exhausted();) {
        const unsigned ac = skipCode(reader, *tables.ac);
        if (ac == 0)
            return false;
        const unsigned runAndSize = ac & 0xFF;
        if ((runAndSize & 0x0F) == 0 && runAndSize != zeroRun)
            break; // end of block
        k += (runAndSize >> 4) + 1u;
    }
    return true;
}

} // namespace

std::optional<HuffmanTable> HuffmanTable::make(const std::array<BYTE, longestCode>& counts, const BYTE* values)
{
    HuffmanTable table;
    unsigned code = 0;
    std::size_t value = 0;
    for (unsigned length = 1; length <= longestCode; ++length) {
        const BYTE count = counts[length - 1];
        if (code + count > 1u << length)
            return std::nullopt;
        table.limit_[length] = (code + count) << (longestCode - length);
        table.firstCode_[length] = code;
        table.firstValue_[length] = static_cast<unsigned>(value);
        for (unsigned index = 0; index < count; ++index, ++code, ++value) {
            table.values_[value] = values[value];
            if (length > fastBits)
                continue;
            const unsigned first = code << (fastBits - length);
            for (unsigned padding = 0; padding < 1u << (fastBits - length); ++padding)
                table.fast_[first + padding] = static_cast<std::uint16_t>(length << 8 | values[value]);
        }
        code <<= 1;
    }
    return table;
}

unsigned HuffmanTable::code(unsigned bits) const
{
    const unsigned fast = fast_[bits >> (longestCode - fastBits)];
    if (fast != 0)
        return fast;
    for (unsigned length = fastBits + 1; length <= longestCode; ++length) {
        if (bits < limit_[length]) {
            const unsigned code = bits >> (longestCode - length);
            return length << 8 | values_[firstValue_[length] + code - firstCode_[length]];
        }
    }
    return 0;
}

bool restartIntervalsWhole(const BYTE* data, const BYTE* end, const ScanCoding& scan)
{
    if (scan.restartInterval == 0)
        return true; // one interval, which the decoder never ends early
    BitReader reader(data, end);
    for (std::size_t mcu = 0; mcu < scan.mcus; ++mcu) {
        if (mcu > 0 && mcu % scan.restartInterval == 0 && !reader.restart())
            return false;
        if (reader.exhausted()) {
            // The decoder codes the rest of the interval from zero bits: on to its last MCU.
            mcu += scan.restartInterval - 1 - mcu % scan.restartInterval;
            continue;
        }
        for (std::size_t block = 0; block < scan.blocksPerMcu; ++block) {
            if (!skipBlock(reader, scan.blocks[block]))
                return false;
        }
    }
    return true;
}

} // namespace d3dximage
