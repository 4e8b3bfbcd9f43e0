#pragma once

// Pixels in memory of any format the image functions handle, read into and written from float
// RGBA texels: the uncompressed formats through the runtime's codec, DXT1 to DXT5 through
// libsquish, block by block.

#include "platform/d3d9/texel_image.h"

#include <optional>

namespace d3d9rt {
class Surface;
}

namespace d3dximage {

using d3d9rt::TexelImage;

// Rows of pixels (of 4 x 4 blocks for DXT formats) at bytes, pitch bytes apart.
struct PixelView {
    BYTE* bytes;
    std::size_t pitch;
    D3DFORMAT format;
    UINT width;
    UINT height;
};

PixelView viewOf(d3d9rt::Surface& surface);

bool canConvert(D3DFORMAT format);
bool isBlockFormat(D3DFORMAT format);

// The rectangle (inside the view) as texels; nothing when their memory cannot be had.
std::optional<TexelImage> readPixels(const PixelView& view, const RECT& rect);
// Writes the image into the rectangle of the same size; for a DXT format the rectangle starts on
// a block edge.
void writePixels(const PixelView& view, const RECT& rect, const TexelImage& image);

// Whether a rectangle can be written: inside the view, and on block edges for DXT formats
// (its right and bottom edges may end with the view instead).
bool writableRect(const PixelView& view, const RECT& rect);

d3d9rt::TexelFilter texelFilterOf(DWORD d3dxFilter);

} // namespace d3dximage
