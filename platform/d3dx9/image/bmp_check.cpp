// BMP files: a 14-byte file header, an information header of 12, 40, 56, 108 or 124 bytes (the
// 40- and 56-byte ones followed by three bit-field masks when their compression says so), a
// palette below 16 bits per pixel, then the pixel rows from the pixel-data offset, each padded
// to a multiple of four bytes.

#include "platform/d3dx9/image/byte_order.h"
#include "platform/d3dx9/image/format_checks.h"

#include <cstdint>
#include <optional>

namespace d3dximage {
namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t offsetPixelData = 10;
constexpr std::size_t offsetInfoSize = 14;

// The oldest information header: 16-bit width and height, no compression field, palette
// entries of three bytes instead of four.
constexpr std::uint32_t coreInfoSize = 12;
constexpr std::uint32_t bitFieldMasksSize = 12;

constexpr std::uint32_t compressionNone = 0;
constexpr std::uint32_t compressionBitFields = 3;

// The decoder refuses larger images; refusing them here keeps every size below in 64 bits.
constexpr std::int64_t largestDimension = 1 << 24;
constexpr std::uint32_t largestPalette = 256;

struct Image {
    std::int64_t width;
    std::int64_t height; // rows, whichever way they run
    std::uint32_t bits;
    std::uint32_t compression;
};

bool knownInfoSize(std::uint32_t size)
{
    return size == coreInfoSize || size == 40 || size == 56 || size == 108 || size == 124;
}

Image imageOf(const BYTE* info, std::uint32_t infoSize)
{
    if (infoSize == coreInfoSize)
        return {le16(info + 4), le16(info + 6), le16(info + 10), compressionNone};
    const std::int64_t height = static_cast<std::int32_t>(le32(info + 8)); // negative: rows run top-down
    return {static_cast<std::int32_t>(le32(info + 4)), height < 0 ? -height : height, le16(info + 14),
            le32(info + 16)};
}

// Uncompressed pixels of 1, 4, 8, 16, 24 or 32 bits, or bit fields of 16 or 32.
bool readablePixels(const Image& image)
{
    switch (image.bits) {
    case 1:
    case 4:
    case 8:
    case 24:
        return image.compression == compressionNone;
    case 16:
    case 32:
        return image.compression == compressionNone || image.compression == compressionBitFields;
    default:
        return false;
    }
}

// The palette's entry count as the decoder takes it from the gap between the headers and the
// pixel data; it counts a 12-byte header's palette four entries short. Nothing when the count
// is out of range: the decoder would look colours up in entries it never read.
std::optional<std::uint32_t> paletteEntries(std::uint64_t gap, std::uint32_t infoSize)
{
    const bool core = infoSize == coreInfoSize;
    const std::uint64_t counted = gap / (core ? 3 : 4);
    const std::uint64_t shortBy = core ? 4 : 0;
    if (counted <= shortBy || counted - shortBy > largestPalette)
        return std::nullopt;
    return static_cast<std::uint32_t>(counted - shortBy);
}

// Whether every index in the rows names one of the palette's entries.
bool indicesInPalette(const BYTE* rows, std::uint64_t stride, const Image& image, std::uint32_t entries)
{
    if (entries >= 1u << image.bits)
        return true;
    const std::uint32_t mask = (1u << image.bits) - 1;
    for (std::int64_t y = 0; y < image.height; ++y) {
        const BYTE* row = rows + y * stride;
        for (std::int64_t x = 0; x < image.width; ++x) {
            const std::uint64_t bit = static_cast<std::uint64_t>(x) * image.bits;
            const std::uint32_t index = row[bit / 8] >> (8 - image.bits - bit % 8) & mask;
            if (index >= entries)
                return false;
        }
    }
    return true;
}

} // namespace

bool bmpDataComplete(const BYTE* data, std::size_t size)
{
    if (size < fileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    const std::uint32_t infoSize = le32(data + offsetInfoSize);
    if (!knownInfoSize(infoSize) || size - fileHeaderSize < infoSize)
        return false;
    const Image image = imageOf(data + fileHeaderSize, infoSize);
    if (image.width <= 0 || image.width > largestDimension || image.height == 0 ||
        image.height > largestDimension || !readablePixels(image))
        return false;
    const bool masksFollow = (infoSize == 40 || infoSize == 56) && image.compression == compressionBitFields;
    const std::uint64_t headersEnd = fileHeaderSize + infoSize + (masksFollow ? bitFieldMasksSize : 0);
    const std::uint64_t pixelData = le32(data + offsetPixelData);
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(image.width) * image.bits + 7) / 8;
    const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
    // The decoder reads no padding after the last row.
    const std::uint64_t pixelBytes = (static_cast<std::uint64_t>(image.height) - 1) * stride + rowBytes;
    if (pixelData < headersEnd || pixelData > size || pixelBytes > size - pixelData)
        return false;
    if (image.bits >= 16)
        return true;
    const std::optional<std::uint32_t> entries = paletteEntries(pixelData - headersEnd, infoSize);
    return entries && indicesInPalette(data + pixelData, stride, image, *entries);
}

} // namespace d3dximage
