/*
 * Reads and writes the header at the start of a DDS file and finds each level's pixels behind it.
 * DdsFile::read checks the header and that the data holds all the levels it promises, so
 * DdsFile::level can compute offsets without checking the size again. Both rely on packedLevelSize
 * for the layout. Reading and ddsHeader share one table of pixel formats, so a format without a
 * row there can be neither read nor written.
 */
#include "platform/d3dx9/image/dds_format.h"

#include "platform/d3d9/format_info.h"
#include "platform/d3dx9/image/byte_order.h"

#include <algorithm>
#include <cstring>

namespace d3dximage {
namespace {

// Header fields, as offsets from the start of the file.
constexpr UINT offsetSize = 4;
constexpr UINT offsetFlags = 8;
constexpr UINT offsetHeight = 12;
constexpr UINT offsetWidth = 16;
constexpr UINT offsetPitch = 20;
constexpr UINT offsetDepth = 24;
constexpr UINT offsetMipCount = 28;
constexpr UINT offsetPixelFormat = 76;
constexpr UINT offsetCaps = 108;
constexpr UINT offsetCaps2 = 112;

constexpr DWORD flagsCaps = 0x1, flagsHeight = 0x2, flagsWidth = 0x4, flagsPitch = 0x8, flagsPixelFormat = 0x1000,
                flagsMipCount = 0x20000, flagsLinearSize = 0x80000;
constexpr DWORD capsComplex = 0x8, capsTexture = 0x1000, capsMipMap = 0x400000;
constexpr DWORD caps2Cubemap = 0x200, caps2AllFaces = 0xFC00, caps2Volume = 0x200000;

// Pixel-format flags.
constexpr DWORD pfAlphaPixels = 0x1, pfAlpha = 0x2, pfFourCC = 0x4, pfRgb = 0x40, pfLuminance = 0x20000;

// One Direct3D format and how a header describes it: by fourCC alone, or by bit count and channel
// masks. In the fourCC rows the code is the D3DFORMAT value itself, and the bit count and masks
// are 0.
struct PixelFormat {
    D3DFORMAT format;
    DWORD flags;
    DWORD fourCC;
    DWORD bits;
    DWORD red, green, blue, alpha;
};

constexpr PixelFormat pixelFormats[] = {
    {D3DFMT_A8R8G8B8, pfRgb | pfAlphaPixels, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {D3DFMT_X8R8G8B8, pfRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_A8B8G8R8, pfRgb | pfAlphaPixels, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
    {D3DFMT_X8B8G8R8, pfRgb, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0},
    {D3DFMT_R8G8B8, pfRgb, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_R5G6B5, pfRgb, 0, 16, 0xF800, 0x7E0, 0x1F, 0},
    {D3DFMT_A1R5G5B5, pfRgb | pfAlphaPixels, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {D3DFMT_X1R5G5B5, pfRgb, 0, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {D3DFMT_A4R4G4B4, pfRgb | pfAlphaPixels, 0, 16, 0xF00, 0xF0, 0xF, 0xF000},
    {D3DFMT_L8, pfLuminance, 0, 8, 0xFF, 0, 0, 0},
    {D3DFMT_A8L8, pfLuminance | pfAlphaPixels, 0, 16, 0xFF, 0, 0, 0xFF00},
    {D3DFMT_A8, pfAlpha, 0, 8, 0, 0, 0, 0xFF},
    {D3DFMT_DXT1, pfFourCC, D3DFMT_DXT1, 0, 0, 0, 0, 0},
    {D3DFMT_DXT2, pfFourCC, D3DFMT_DXT2, 0, 0, 0, 0, 0},
    {D3DFMT_DXT3, pfFourCC, D3DFMT_DXT3, 0, 0, 0, 0, 0},
    {D3DFMT_DXT4, pfFourCC, D3DFMT_DXT4, 0, 0, 0, 0, 0},
    {D3DFMT_DXT5, pfFourCC, D3DFMT_DXT5, 0, 0, 0, 0, 0},
    {D3DFMT_A16B16G16R16F, pfFourCC, D3DFMT_A16B16G16R16F, 0, 0, 0, 0, 0},
    {D3DFMT_R32F, pfFourCC, D3DFMT_R32F, 0, 0, 0, 0, 0},
};

// Lowest byte first whatever the host: 1024, or 0x400, is stored as 00 04 00 00.
void writeDword(BYTE* data, UINT offset, DWORD value)
{
    for (UINT i = 0; i < 4; ++i)
        data[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

const PixelFormat* matchPixelFormat(const BYTE* header)
{
    const DWORD flags = le32(header + offsetPixelFormat + 4);
    const DWORD fourCC = le32(header + offsetPixelFormat + 8);
    const DWORD bits = le32(header + offsetPixelFormat + 12);
    const DWORD masks[4] = {le32(header + offsetPixelFormat + 16), le32(header + offsetPixelFormat + 20),
                            le32(header + offsetPixelFormat + 24), le32(header + offsetPixelFormat + 28)};
    for (const PixelFormat& known : pixelFormats) {
        // With the fourCC flag set only the code counts; the file's bit count and masks are
        // ignored.
        if (flags & pfFourCC) {
            if (known.flags == pfFourCC && known.fourCC == fourCC)
                return &known;
            continue;
        }
        // Flags outside these four are ignored, but among them the match is exact. With 32 bits
        // and matching colour masks, flags 0x41 and alpha mask 0xFF000000 give A8R8G8B8, flags
        // 0x40 and alpha mask 0 give X8R8G8B8, and flags 0x40 with a non-zero alpha mask give
        // nothing.
        const DWORD kind = pfRgb | pfLuminance | pfAlpha | pfAlphaPixels;
        if ((flags & kind) == known.flags && bits == known.bits && masks[0] == known.red && masks[1] == known.green &&
            masks[2] == known.blue && masks[3] == known.alpha)
            return &known;
    }
    return nullptr;
}

const PixelFormat* pixelFormatOf(D3DFORMAT format)
{
    for (const PixelFormat& known : pixelFormats) {
        if (known.format == format)
            return &known;
    }
    return nullptr;
}

// The largest side alone sets the count, halving with rounding down: 256x64 gives 9 levels, and
// 5x3 gives 3 (5, 2, 1).
UINT chainLength(UINT width, UINT height, UINT depth)
{
    UINT levels = 1;
    for (UINT size = std::max({width, height, depth}); size > 1; size /= 2)
        ++levels;
    return levels;
}

} // namespace

bool looksLikeDds(const BYTE* data, UINT size)
{
    return size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

// Sizes without any row padding. The format must be one that findFormat knows, as its result is
// used unchecked. For block-compressed formats a row is a row of 4x4 blocks and bitsPerPixel is
// taken as the bits of a whole block, so 10x6 pixels are 3 blocks by 2 rows.
PackedLevelSize packedLevelSize(D3DFORMAT format, UINT width, UINT height)
{
    const d3d9rt::FormatInfo& info = *d3d9rt::findFormat(format);
    if (info.blockCompressed)
        return {std::max(1u, (width + 3) / 4) * (info.bitsPerPixel / 8), std::max(1u, (height + 3) / 4)};
    return {width * (info.bitsPerPixel / 8), height};
}

std::optional<DdsFile> DdsFile::read(const BYTE* data, UINT size)
{
    // The null and size tests come first because the field reads after them, here and below,
    // depend on them.
    if (data == nullptr || size < ddsHeaderSize || !looksLikeDds(data, size) || le32(data + offsetSize) != 124 ||
        le32(data + offsetPixelFormat) != 32)
        return std::nullopt;
    const PixelFormat* pixelFormat = matchPixelFormat(data);
    const UINT width = le32(data + offsetWidth);
    const UINT height = le32(data + offsetHeight);
    const DWORD caps2 = le32(data + offsetCaps2);
    const bool volume = (caps2 & caps2Volume) != 0;
    const bool cube = (caps2 & caps2Cubemap) != 0;
    const UINT depth = volume ? le32(data + offsetDepth) : 1;
    // Dimensions past 2^16 fit no device; refusing them keeps every size below in 32 bits.
    constexpr UINT largest = 65536;
    // A missing pixel format is caught here, before its first use. A cube map has to be square and
    // have all six faces flagged, since its size is counted as six full chains.
    if (pixelFormat == nullptr || width == 0 || height == 0 || depth == 0 || width > largest || height > largest ||
        depth > largest || (volume && cube) || (cube && ((caps2 & caps2AllFaces) != caps2AllFaces || width != height)))
        return std::nullopt;
    const DWORD mipCount = le32(data + offsetMipCount);
    // A count of 0 means the top level alone; the header's mip-count flag is not consulted.
    const UINT levels = mipCount == 0 ? 1 : mipCount;
    // This also bounds the shifts below: sides of up to 65536 allow at most 17 levels, so a shift
    // stays well under the 32 bits of a UINT.
    if (levels > chainLength(width, height, depth))
        return std::nullopt;
    const UINT faces = cube ? 6 : 1;

    // Bytes of one face, in 64 bits because a single 65536x65536 level at 4 bytes a pixel is
    // already 2^34. A volume's level holds all its slices, whose number halves with each level
    // too.
    std::uint64_t total = 0;
    for (UINT index = 0; index < levels; ++index) {
        const PackedLevelSize level =
            packedLevelSize(pixelFormat->format, std::max(1u, width >> index), std::max(1u, height >> index));
        total += std::uint64_t{level.rowBytes} * level.rows * std::max(1u, depth >> index);
    }
    // size is at least ddsHeaderSize here, so the subtraction cannot wrap. Extra bytes after the
    // last level are accepted.
    if (total * faces > size - ddsHeaderSize)
        return std::nullopt;
    const D3DXIMAGE_INFO info{width,
                              height,
                              depth,
                              levels,
                              pixelFormat->format,
                              volume ? D3DRTYPE_VOLUMETEXTURE : cube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE,
                              D3DXIFF_DDS};
    // Only a pointer just past the header is handed over, with no length, so the caller's data has
    // to outlive the DdsFile and the levels taken from it.
    return DdsFile(info, faces, data + ddsHeaderSize);
}

// Faces follow one another, each with its whole chain, so the walk adds up the levels before the
// wanted one. In a 4x4 A8R8G8B8 cube with 3 levels a face is 64 + 16 + 4 = 84 bytes, and face 1,
// level 1 starts at 84 + 64 = 148. An index past the last level gives an all-zero DdsLevel; face
// is not checked and must be below the face count.
DdsLevel DdsFile::level(UINT face, UINT index) const
{
    std::size_t offset = 0;
    DdsLevel found{};
    for (UINT f = 0; f <= face; ++f) {
        for (UINT i = 0; i < info_.MipLevels; ++i) {
            const UINT width = std::max(1u, info_.Width >> i);
            const UINT height = std::max(1u, info_.Height >> i);
            const PackedLevelSize size = packedLevelSize(info_.Format, width, height);
            if (f == face && i == index)
                found = {pixels_ + offset, width, height, size.rowBytes, size.rows};
            offset += std::size_t{size.rowBytes} * size.rows * std::max(1u, info_.Depth >> i);
        }
    }
    return found;
}

std::optional<std::array<BYTE, ddsHeaderSize>> ddsHeader(D3DFORMAT format, UINT width, UINT height, UINT levels,
                                                         bool cube)
{
    const PixelFormat* pixelFormat = pixelFormatOf(format);
    if (pixelFormat == nullptr)
        return std::nullopt;
    std::array<BYTE, ddsHeaderSize> header{};
    std::memcpy(header.data(), "DDS ", 4);
    // A fourCC alone does not mean blocks: R32F has one but is stored as plain rows.
    const bool compressed = (pixelFormat->flags & pfFourCC) != 0 && d3d9rt::findFormat(format)->blockCompressed;
    const PackedLevelSize top = packedLevelSize(format, width, height);
    writeDword(header.data(), offsetSize, 124);
    writeDword(header.data(), offsetFlags,
               flagsCaps | flagsHeight | flagsWidth | flagsPixelFormat | (compressed ? flagsLinearSize : flagsPitch) |
                   (levels > 1 ? flagsMipCount : 0));
    writeDword(header.data(), offsetHeight, height);
    writeDword(header.data(), offsetWidth, width);
    // For compressed formats this field holds the bytes of the whole top level, for others those
    // of one row: 1024 for 256 pixels of A8R8G8B8.
    writeDword(header.data(), offsetPitch, compressed ? top.rowBytes * top.rows : top.rowBytes);
    writeDword(header.data(), offsetMipCount, levels);
    writeDword(header.data(), offsetPixelFormat, 32);
    writeDword(header.data(), offsetPixelFormat + 4, pixelFormat->flags);
    writeDword(header.data(), offsetPixelFormat + 8, pixelFormat->fourCC);
    writeDword(header.data(), offsetPixelFormat + 12, pixelFormat->bits);
    writeDword(header.data(), offsetPixelFormat + 16, pixelFormat->red);
    writeDword(header.data(), offsetPixelFormat + 20, pixelFormat->green);
    writeDword(header.data(), offsetPixelFormat + 24, pixelFormat->blue);
    writeDword(header.data(), offsetPixelFormat + 28, pixelFormat->alpha);
    writeDword(header.data(), offsetCaps,
               capsTexture | (levels > 1 ? capsComplex | capsMipMap : 0) | (cube ? capsComplex : 0));
    writeDword(header.data(), offsetCaps2, cube ? caps2Cubemap | caps2AllFaces : 0);
    return header;
}

} // namespace d3dximage
