#include "platform/d3dx9/image/png_format.h"

#include "platform/d3dx9/image/png_chunks.h"

namespace d3dximage {
namespace {

enum ColourType : BYTE {
    grey = 0,
    rgb = 2,
    paletteIndices = 3,
    greyAlpha = 4,
    rgba = 6,
};

struct ImageHeader {
    BYTE bitDepth;
    BYTE colourType;
};

constexpr std::uint32_t headerLength = 13;
constexpr std::size_t offsetBitDepth = 8;
constexpr std::size_t offsetColourType = 9;

bool definedDepth(const ImageHeader& header)
{
    const BYTE depth = header.bitDepth;
    switch (header.colourType) {
    case grey:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case paletteIndices:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case rgb:
    case greyAlpha:
    case rgba:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Whether a tRNS chunk of the length gives the texels alpha: a colour key is one 16-bit sample
// for each channel of the colour type; any length gives palette entries alpha, an alpha byte for
// each of the first entries and opaque ones after them.
bool givesAlpha(BYTE colourType, std::uint32_t length)
{
    switch (colourType) {
    case grey:
        return length == 2;
    case rgb:
        return length == 6;
    case paletteIndices:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<D3DFORMAT> pngFormat(const BYTE* data, std::size_t size)
{
    std::optional<ImageHeader> header;
    bool first = true;
    bool imageData = false;
    bool transparency = false;
    const bool whole = walkPngChunks(data, size, [&](const PngChunk& chunk) {
        if (first && chunk.type == "IHDR" && chunk.length == headerLength)
            header = ImageHeader{chunk.data[offsetBitDepth], chunk.data[offsetColourType]};
        else if (chunk.type == "IDAT")
            imageData = true;
        else if (chunk.type == "tRNS" && header && !imageData)
            transparency = givesAlpha(header->colourType, chunk.length);
        first = false;
    });
    if (!whole || !header || !definedDepth(*header))
        return std::nullopt;
    switch (header->colourType) {
    case grey:
        return transparency ? D3DFMT_A8R8G8B8 : D3DFMT_L8;
    case rgb:
    case paletteIndices:
        return transparency ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    default:
        return D3DFMT_A8R8G8B8;
    }
}

} // namespace d3dximage
