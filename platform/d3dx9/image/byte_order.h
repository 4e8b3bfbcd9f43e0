#pragma once

// Fixed-width integers read from file bytes that the caller has checked to be there.

#include "platform/d3dx9/d3dx9_types.h"

#include <cstdint>

namespace d3dximage {

inline std::uint32_t le16(const BYTE* at)
{
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8;
}

inline std::uint32_t le32(const BYTE* at)
{
    return le16(at) | le16(at + 2) << 16;
}

inline std::uint32_t be16(const BYTE* at)
{
    return std::uint32_t{at[0]} << 8 | std::uint32_t{at[1]};
}

inline std::uint32_t be32(const BYTE* at)
{
    return be16(at) << 16 | be16(at + 2);
}

} // namespace d3dximage
