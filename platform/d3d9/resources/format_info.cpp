/*
 * Answers questions about formats from one constant table and works out how much memory a surface
 * of a given size needs. Both findFormat overloads search the table in order, and isDepthFormat
 * and surfaceLayout build on the lookup by format, so a format without a row has no depth bits and
 * no layout. The display rules stand apart from the table as short fixed lists. Nothing here
 * changes at run time, so there is no state to share or order to keep.
 */
#include "platform/d3d9/format_info.h"

#include <array>
#include <limits>

namespace d3d9rt {
namespace {

// A new format needs a row here before a surface of it can be laid out. For block-compressed rows
// the third value counts the bits of a whole 4 x 4 block: 64 for DXT1 is 8 bytes for 16 pixels.
constexpr std::array formats{
    FormatInfo{D3DFMT_R8G8B8, "R8G8B8", 24, false, 0, 0},
    FormatInfo{D3DFMT_A8R8G8B8, "A8R8G8B8", 32, false, 0, 0},
    FormatInfo{D3DFMT_X8R8G8B8, "X8R8G8B8", 32, false, 0, 0},
    FormatInfo{D3DFMT_R5G6B5, "R5G6B5", 16, false, 0, 0},
    FormatInfo{D3DFMT_X1R5G5B5, "X1R5G5B5", 16, false, 0, 0},
    FormatInfo{D3DFMT_A1R5G5B5, "A1R5G5B5", 16, false, 0, 0},
    FormatInfo{D3DFMT_A4R4G4B4, "A4R4G4B4", 16, false, 0, 0},
    FormatInfo{D3DFMT_R3G3B2, "R3G3B2", 8, false, 0, 0},
    FormatInfo{D3DFMT_A8, "A8", 8, false, 0, 0},
    FormatInfo{D3DFMT_A8R3G3B2, "A8R3G3B2", 16, false, 0, 0},
    FormatInfo{D3DFMT_X4R4G4B4, "X4R4G4B4", 16, false, 0, 0},
    FormatInfo{D3DFMT_A2B10G10R10, "A2B10G10R10", 32, false, 0, 0},
    FormatInfo{D3DFMT_A8B8G8R8, "A8B8G8R8", 32, false, 0, 0},
    FormatInfo{D3DFMT_X8B8G8R8, "X8B8G8R8", 32, false, 0, 0},
    FormatInfo{D3DFMT_G16R16, "G16R16", 32, false, 0, 0},
    FormatInfo{D3DFMT_A2R10G10B10, "A2R10G10B10", 32, false, 0, 0},
    FormatInfo{D3DFMT_A16B16G16R16, "A16B16G16R16", 64, false, 0, 0},
    FormatInfo{D3DFMT_A8P8, "A8P8", 16, false, 0, 0},
    FormatInfo{D3DFMT_P8, "P8", 8, false, 0, 0},
    FormatInfo{D3DFMT_L8, "L8", 8, false, 0, 0},
    FormatInfo{D3DFMT_A8L8, "A8L8", 16, false, 0, 0},
    FormatInfo{D3DFMT_A4L4, "A4L4", 8, false, 0, 0},
    FormatInfo{D3DFMT_V8U8, "V8U8", 16, false, 0, 0},
    FormatInfo{D3DFMT_L6V5U5, "L6V5U5", 16, false, 0, 0},
    FormatInfo{D3DFMT_X8L8V8U8, "X8L8V8U8", 32, false, 0, 0},
    FormatInfo{D3DFMT_Q8W8V8U8, "Q8W8V8U8", 32, false, 0, 0},
    FormatInfo{D3DFMT_V16U16, "V16U16", 32, false, 0, 0},
    FormatInfo{D3DFMT_UYVY, "UYVY", 16, false, 0, 0},
    FormatInfo{D3DFMT_YUY2, "YUY2", 16, false, 0, 0},
    FormatInfo{D3DFMT_DXT1, "DXT1", 64, true, 0, 0},
    FormatInfo{D3DFMT_DXT2, "DXT2", 128, true, 0, 0},
    FormatInfo{D3DFMT_DXT3, "DXT3", 128, true, 0, 0},
    FormatInfo{D3DFMT_DXT4, "DXT4", 128, true, 0, 0},
    FormatInfo{D3DFMT_DXT5, "DXT5", 128, true, 0, 0},
    FormatInfo{D3DFMT_D16_LOCKABLE, "D16_LOCKABLE", 16, false, 16, 0},
    FormatInfo{D3DFMT_D32, "D32", 32, false, 32, 0},
    FormatInfo{D3DFMT_D15S1, "D15S1", 16, false, 15, 1},
    FormatInfo{D3DFMT_D24S8, "D24S8", 32, false, 24, 8},
    FormatInfo{D3DFMT_D24X8, "D24X8", 32, false, 24, 0},
    FormatInfo{D3DFMT_D24X4S4, "D24X4S4", 32, false, 24, 4},
    FormatInfo{D3DFMT_D16, "D16", 16, false, 16, 0},
    FormatInfo{D3DFMT_L16, "L16", 16, false, 0, 0},
    FormatInfo{D3DFMT_R16F, "R16F", 16, false, 0, 0},
    FormatInfo{D3DFMT_G16R16F, "G16R16F", 32, false, 0, 0},
    FormatInfo{D3DFMT_A16B16G16R16F, "A16B16G16R16F", 64, false, 0, 0},
    FormatInfo{D3DFMT_R32F, "R32F", 32, false, 0, 0},
    FormatInfo{D3DFMT_G32R32F, "G32R32F", 64, false, 0, 0},
    FormatInfo{D3DFMT_A32B32G32R32F, "A32B32G32R32F", 128, false, 0, 0},
};

// Rows of a surface start on this boundary, as drivers align them.
constexpr UINT pitchAlignment = 16;

} // namespace

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
// Null means the format has no row.
const FormatInfo* findFormat(D3DFORMAT format)
{
    for (const FormatInfo& info : formats) {
        if (info.format == format)
            return &info;
    }
    return nullptr;
}

// The name must match in full and in case: "D16" does not find D16_LOCKABLE.
const FormatInfo* findFormat(std::string_view name)
{
    for (const FormatInfo& info : formats) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

bool isDepthFormat(D3DFORMAT format)
{
    const FormatInfo* info = findFormat(format);
    return info != nullptr && info->depthBits > 0;
}

bool isDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 ||
           format == D3DFMT_A2R10G10B10;
}

// Colour bits must match the display exactly; the back buffer may only turn the unused bits of
// X8R8G8B8 or X1R5G5B5 into alpha. A display format outside the four cases accepts no back buffer.
bool backBufferFitsDisplay(D3DFORMAT display, D3DFORMAT backBuffer)
{
    switch (display) {
    case D3DFMT_X8R8G8B8:
        return backBuffer == D3DFMT_X8R8G8B8 || backBuffer == D3DFMT_A8R8G8B8;
    case D3DFMT_X1R5G5B5:
        return backBuffer == D3DFMT_X1R5G5B5 || backBuffer == D3DFMT_A1R5G5B5;
    case D3DFMT_R5G6B5:
    case D3DFMT_A2R10G10B10:
        return backBuffer == display;
    default:
        return false;
    }
}

std::optional<SurfaceLayout> surfaceLayout(D3DFORMAT format, UINT width, UINT height)
{
    const FormatInfo* info = findFormat(format);
    if (info == nullptr || width == 0 || height == 0)
        return std::nullopt;
    // Units are blocks for compressed formats and pixels otherwise, and a partial block counts
    // whole: width 5 gives (5 + 3) / 4 = 2 blocks. The 64-bit type keeps the + 3 from wrapping at
    // the largest widths.
    const std::uint64_t units = info->blockCompressed ? (std::uint64_t{width} + 3) / 4 : width;
    const std::uint64_t rows = info->blockCompressed ? (std::uint64_t{height} + 3) / 4 : height;
    const std::uint64_t rowBytes = (units * info->bitsPerPixel + 7) / 8;
    // Rounds up to the next multiple of 16. Three pixels of R8G8B8 are 72 bits, so 9 bytes and a
    // pitch of 16; a DXT1 row of 2 blocks is exactly 16 bytes and stays 16.
    const std::uint64_t pitch = (rowBytes + pitchAlignment - 1) / pitchAlignment * pitchAlignment;
    const std::uint64_t bytes = pitch * rows;
    // The pitch must fit an INT because D3DLOCKED_RECT carries it as one. The same test guards the
    // product above: it can wrap 64 bits only with a pitch beyond that limit, and such a pitch is
    // refused here whatever bytes holds.
    if (pitch > static_cast<std::uint64_t>(std::numeric_limits<INT>::max()) ||
        bytes > std::numeric_limits<std::size_t>::max() / 2)
        return std::nullopt;
    return SurfaceLayout{static_cast<UINT>(pitch), static_cast<UINT>(rows), static_cast<std::size_t>(bytes)};
}

} // namespace d3d9rt
