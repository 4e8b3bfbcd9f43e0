// PNG files: the 8-byte signature, then chunks of a 4-byte length, a 4-byte type, the data and
// a 4-byte CRC, up to the IEND chunk.

#include "platform/d3dx9/image/byte_order.h"
#include "platform/d3dx9/image/format_checks.h"

#include <cstring>

namespace d3dximage {

bool pngDataComplete(const BYTE* data, std::size_t size)
{
    constexpr BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t chunkFraming = 12;
    if (size < sizeof signature || std::memcmp(data, signature, sizeof signature) != 0)
        return false;
    // A chunk's stated length is checked against the file before anything reads or reserves it.
    for (std::size_t position = sizeof signature; size - position >= chunkFraming;) {
        const std::uint32_t length = be32(data + position);
        if (length > size - position - chunkFraming)
            return false;
        if (std::memcmp(data + position + 4, "IEND", 4) == 0)
            return true;
        position += chunkFraming + length;
    }
    return false;
}

} // namespace d3dximage
