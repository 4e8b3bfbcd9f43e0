#include "tests/platform/d3dx9/image/png_files.h"

#include <zlib.h>

namespace image_testing {
namespace {

std::string be32(unsigned long value)
{
    return be16(unsigned(value >> 16)) + be16(unsigned(value & 0xFFFF));
}

// A chunk: its data's length, its type, its data and the CRC of type and data.
std::string chunk(const std::string& type, const std::string& data)
{
    const std::string typed = type + data;
    const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    return be32(data.size()) + typed + be32(crc);
}

// The row as the image data holds it: filter type 0 (none), then the samples packed from the
// high bits of each byte down.
std::string packedRow(const PngRow& row)
{
    std::string bytes(1, '\0');
    unsigned bits = 0;
    for (unsigned sample : row.samples) {
        if (row.bitDepth == 16) {
            bytes += be16(sample);
            continue;
        }
        if (bits % 8 == 0)
            bytes += '\0';
        bytes.back() = char(bytes.back() | sample << (8 - row.bitDepth - bits % 8));
        bits += row.bitDepth;
    }
    return bytes;
}

std::string deflated(const std::string& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             uLong(bytes.size()));
    out.resize(size);
    return out;
}

} // namespace

std::string be16(unsigned value)
{
    return {char(value >> 8 & 0xFF), char(value & 0xFF)};
}

std::string pngFile(const PngRow& row)
{
    static constexpr unsigned channelsOfColourType[] = {1, 0, 3, 1, 2, 0, 4};
    const unsigned channels = channelsOfColourType[row.colourType];
    const std::string header = be32(row.samples.size() / channels) + be32(1) +
                               std::string{char(row.bitDepth), char(row.colourType), 0, 0, 0};
    std::string file = "\x89PNG\r\n\x1a\n" + chunk("IHDR", header);
    if (!row.palette.empty())
        file += chunk("PLTE", row.palette);
    if (!row.transparency.empty())
        file += chunk("tRNS", row.transparency);
    return file + chunk("IDAT", deflated(packedRow(row))) + chunk("IEND", {});
}

} // namespace image_testing
