#pragma once

// PNG files: the 8-byte signature, then chunks of a 4-byte length, a 4-byte type, the data and
// a 4-byte CRC, up to the IEND chunk.

#include "platform/d3dx9/image/byte_order.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace d3dximage {

struct PngChunk {
    std::string_view type;
    const BYTE* data;
    std::uint32_t length;
};

// Calls visit with each chunk before IEND, in the file's order. True when every chunk up to IEND
// is whole; a chunk's stated length is checked against the file before anything reads it.
template <class Visit>
bool walkPngChunks(const BYTE* data, std::size_t size, Visit&& visit)
{
    constexpr BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t chunkFraming = 12;
    if (size < sizeof signature || std::memcmp(data, signature, sizeof signature) != 0)
        return false;
    for (std::size_t position = sizeof signature; size - position >= chunkFraming;) {
        const std::uint32_t length = be32(data + position);
        if (length > size - position - chunkFraming)
            return false;
        const PngChunk chunk{{reinterpret_cast<const char*>(data + position + 4), 4}, data + position + 8, length};
        if (chunk.type == "IEND")
            return true;
        visit(chunk);
        position += chunkFraming + length;
    }
    return false;
}

} // namespace d3dximage
