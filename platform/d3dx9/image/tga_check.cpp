// TGA files: an 18-byte header, the id field, the colour map of an indexed image, then the
// texels, raw or in run-length packets.

#include "platform/d3dx9/image/byte_order.h"
#include "platform/d3dx9/image/format_checks.h"

#include <algorithm>
#include <cstdint>

namespace d3dximage {
namespace {

constexpr std::size_t headerSize = 18;

// Header fields, as offsets from the start of the file.
constexpr std::size_t offsetIdLength = 0;
constexpr std::size_t offsetColourMapType = 1;
constexpr std::size_t offsetImageType = 2;
constexpr std::size_t offsetMapFirst = 3;
constexpr std::size_t offsetMapLength = 5;
constexpr std::size_t offsetMapEntryBits = 7;
constexpr std::size_t offsetWidth = 12;
constexpr std::size_t offsetHeight = 14;
constexpr std::size_t offsetTexelBits = 16;

constexpr BYTE runLengthFlag = 8;
constexpr BYTE repeatPacket = 0x80;

// The image types the decoder reads: indexed with a colour map, true colour or grey without one,
// each raw or run-length encoded.
bool knownImageType(BYTE colourMapType, BYTE imageType)
{
    switch (imageType) {
    case 1:
    case 1 | runLengthFlag:
        return colourMapType == 1;
    case 2:
    case 3:
    case 2 | runLengthFlag:
    case 3 | runLengthFlag:
        return colourMapType == 0;
    default:
        return false;
    }
}

// Bytes of a texel, an index or a colour-map entry of this many bits; 0 for sizes not read.
std::size_t bytesOfBits(BYTE bits)
{
    switch (bits) {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// Whether run-length packets from the start of the data give the texels: each packet's header
// byte counts 1 to 128 texels, followed by one value to repeat or by a value per texel. The
// decoder reads no more of the last packet than the image needs.
bool packetsCover(const BYTE* data, std::size_t size, std::uint64_t texels, std::size_t texelBytes)
{
    std::size_t used = 0;
    while (texels > 0) {
        if (used == size)
            return false;
        const BYTE packet = data[used++];
        const std::uint64_t count = std::min<std::uint64_t>((packet & ~repeatPacket) + 1u, texels);
        const std::uint64_t valueBytes = (packet & repeatPacket) != 0 ? texelBytes : count * texelBytes;
        if (valueBytes > size - used)
            return false;
        used += valueBytes;
        texels -= count;
    }
    return true;
}

} // namespace

bool tgaDataComplete(const BYTE* data, std::size_t size)
{
    if (size < headerSize || !knownImageType(data[offsetColourMapType], data[offsetImageType]))
        return false;
    const bool indexed = data[offsetColourMapType] == 1;
    const BYTE texelBits = data[offsetTexelBits];
    const std::size_t texelBytes = bytesOfBits(texelBits);
    const std::uint64_t texels = std::uint64_t{le16(data + offsetWidth)} * le16(data + offsetHeight);
    if (texelBytes == 0 || texels == 0 || (indexed && texelBits != 8 && texelBits != 16))
        return false;
    std::uint64_t position = headerSize + data[offsetIdLength];
    if (indexed) {
        const std::size_t entryBytes = bytesOfBits(data[offsetMapEntryBits]);
        const std::uint32_t entries = le16(data + offsetMapLength);
        if (entryBytes == 0 || entries == 0)
            return false;
        // The decoder skips as many bytes as the first entry's index before it reads the map.
        position += le16(data + offsetMapFirst) + std::uint64_t{entries} * entryBytes;
    }
    if (position > size)
        return false;
    const std::size_t rest = size - static_cast<std::size_t>(position);
    if ((data[offsetImageType] & runLengthFlag) != 0)
        return packetsCover(data + position, rest, texels, texelBytes);
    return texels * texelBytes <= rest;
}

} // namespace d3dximage
