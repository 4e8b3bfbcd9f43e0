#pragma once

#include <cstdint>

namespace VFS {

// The range rule of File::getData: a range of length bytes from offset (0: up
// to the end) is readable when it starts inside a file of size bytes and does
// not reach past its end. An empty file has no readable range.
inline bool isReadableRange(std::uint32_t size, std::uint32_t offset, std::uint32_t length)
{
    return offset < size && std::uint64_t{offset} + length <= size;
}

// The number of bytes a readable range covers.
inline std::uint32_t rangeLength(std::uint32_t size, std::uint32_t offset, std::uint32_t length)
{
    return length != 0 ? length : size - offset;
}

} // namespace VFS
