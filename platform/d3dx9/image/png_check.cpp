// PNG files: the 8-byte signature, then chunks of a 4-byte length, a 4-byte type, the data and
// a 4-byte CRC, up to the IEND chunk.

#include "platform/d3dx9/image/byte_order.h"
#include "platform/d3dx9/image/format_checks.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace d3dximage {
namespace {

struct Chunk {
    std::string_view type;
    const BYTE* data;
    std::uint32_t length;
};

// Calls visit with each chunk before IEND. True when every chunk up to IEND is whole; a chunk's
// stated length is checked against the file before anything reads or reserves it.
template <class Visit>
bool walkChunks(const BYTE* data, std::size_t size, Visit&& visit)
{
    constexpr BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t chunkFraming = 12;
    if (size < sizeof signature || std::memcmp(data, signature, sizeof signature) != 0)
        return false;
    for (std::size_t position = sizeof signature; size - position >= chunkFraming;) {
        const std::uint32_t length = be32(data + position);
        if (length > size - position - chunkFraming)
            return false;
        const Chunk chunk{{reinterpret_cast<const char*>(data + position + 4), 4}, data + position + 8, length};
        if (chunk.type == "IEND")
            return true;
        visit(chunk);
        position += chunkFraming + length;
    }
    return false;
}

constexpr std::uint32_t headerLength = 13;
constexpr std::size_t offsetColourType = 9;
constexpr BYTE colourTypeGrey = 0;
constexpr BYTE colourTypeRgb = 2;

// A colour key is one 16-bit sample per channel of the image's colour type.
bool isColourKey(BYTE colourType, std::uint32_t length)
{
    return (colourType == colourTypeGrey && length == 2) || (colourType == colourTypeRgb && length == 6);
}

} // namespace

bool pngDataComplete(const BYTE* data, std::size_t size)
{
    return walkChunks(data, size, [](const Chunk&) {});
}

bool pngHasColourKey(const BYTE* data, std::size_t size)
{
    std::optional<BYTE> colourType;
    bool imageData = false;
    bool key = false;
    const bool whole = walkChunks(data, size, [&](const Chunk& chunk) {
        if (chunk.type == "IHDR" && chunk.length == headerLength)
            colourType = chunk.data[offsetColourType];
        else if (chunk.type == "IDAT")
            imageData = true;
        else if (chunk.type == "tRNS" && colourType && !imageData)
            key = isColourKey(*colourType, chunk.length);
    });
    return whole && key;
}

} // namespace d3dximage
