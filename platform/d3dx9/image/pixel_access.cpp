/*
 * Moves pixels between surface memory and float texels, choosing by isBlockFormat between the
 * runtime's codec and libsquish. The block paths of readPixels and writePixels visit each 4 x 4
 * block the rectangle touches. Neither checks its arguments: callers ask canConvert and
 * writableRect first. Reading may start anywhere within a block, but writing replaces whole
 * blocks.
 */
#include "platform/d3dx9/image/pixel_access.h"

#include "platform/d3d9/surface.h"
#include "platform/d3dx9/image/d3dx9_image.h"

#include <squish.h>

#include <algorithm>
#include <cmath>

namespace d3dximage {
namespace {

// DXT2 and DXT4 store blocks as DXT3 and DXT5 do, differing only in premultiplied alpha, so they
// share flags. Call it for block formats only: any other would get the DXT5 flag.
int squishFlags(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_DXT1:
        return squish::kDxt1;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        return squish::kDxt3;
    default:
        return squish::kDxt5;
    }
}

UINT blockBytes(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 ? 8 : 16;
}

// NaN is replaced first because clamp would let it through to lround, whose result for it is
// unspecified. Rounds to nearest: 0.5 gives 127.5, hence 128.
BYTE toByte(float value)
{
    return static_cast<BYTE>(std::lround(std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

PixelView viewOf(d3d9rt::Surface& surface)
{
    return {surface.row(0), surface.layout().pitch, surface.desc().Format, surface.desc().Width,
            surface.desc().Height};
}

bool isBlockFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

bool canConvert(D3DFORMAT format)
{
    return isBlockFormat(format) || d3d9rt::hasTexelCodec(format);
}

std::optional<TexelImage> readPixels(const PixelView& view, const RECT& rect)
{
    if (!isBlockFormat(view.format))
        return d3d9rt::readTexels(view.bytes, view.pitch, view.format, rect);
    std::optional<TexelImage> image = TexelImage::create(static_cast<UINT>(rect.right - rect.left),
                                                         static_cast<UINT>(rect.bottom - rect.top));
    if (!image)
        return std::nullopt;
    const int flags = squishFlags(view.format);
    // The division rounds down to the block holding the first row. Rows 6 to 8 (top 6, bottom 9)
    // visit blocks 1 and 2, and stop at block 3 because 12 is not below 9.
    for (LONG blockY = rect.top / 4; blockY * 4 < rect.bottom; ++blockY) {
        for (LONG blockX = rect.left / 4; blockX * 4 < rect.right; ++blockX) {
            squish::u8 rgba[16 * 4];
            squish::Decompress(rgba, view.bytes + blockY * view.pitch + blockX * blockBytes(view.format), flags);
            for (LONG i = 0; i < 16; ++i) {
                const LONG x = blockX * 4 + i % 4;
                const LONG y = blockY * 4 + i / 4;
                // Blocks are decoded whole, so texels outside the rectangle are dropped here.
                if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom)
                    continue;
                const squish::u8* texel = rgba + 4 * i;
                image->row(static_cast<UINT>(y - rect.top))[x - rect.left] = {texel[0] / 255.0f, texel[1] / 255.0f,
                                                                              texel[2] / 255.0f, texel[3] / 255.0f};
            }
        }
    }
    return image;
}

void writePixels(const PixelView& view, const RECT& rect, const TexelImage& image)
{
    if (!isBlockFormat(view.format)) {
        d3d9rt::writeTexels(view.bytes, view.pitch, view.format, rect, image);
        return;
    }
    const int flags = squishFlags(view.format);
    for (LONG blockY = rect.top / 4; blockY * 4 < rect.bottom; ++blockY) {
        for (LONG blockX = rect.left / 4; blockX * 4 < rect.right; ++blockX) {
            squish::u8 rgba[16 * 4] = {};
            int mask = 0;
            for (LONG i = 0; i < 16; ++i) {
                const LONG x = blockX * 4 + i % 4 - rect.left;
                const LONG y = blockY * 4 + i / 4 - rect.top;
                // Happens in the last blocks when the view's size is no multiple of 4: in a view 6
                // wide, columns 2 and 3 of the second block have no texel. x and y are not
                // negative, as the rectangle starts on a block edge.
                if (x >= static_cast<LONG>(image.width()) || y >= static_cast<LONG>(image.height()))
                    continue;
                const d3d9rt::Texel& texel = image.at(static_cast<UINT>(x), static_cast<UINT>(y));
                squish::u8* out = rgba + 4 * i;
                out[0] = toByte(texel.r);
                out[1] = toByte(texel.g);
                out[2] = toByte(texel.b);
                out[3] = toByte(texel.a);
                // Bit i marks texel i as real, so that the padding doesn't influence the block's
                // colours.
                mask |= 1 << i;
            }
            // The whole block is overwritten, including texels outside the mask, which is why
            // writableRect insists on block edges.
            squish::CompressMasked(rgba, mask, view.bytes + blockY * view.pitch + blockX * blockBytes(view.format),
                                   flags);
        }
    }
}

bool writableRect(const PixelView& view, const RECT& rect)
{
    // Negative and inverted edges are refused first, so the casts to UINT can't turn a negative
    // edge into a huge one.
    if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom ||
        static_cast<UINT>(rect.right) > view.width || static_cast<UINT>(rect.bottom) > view.height)
        return false;
    if (!isBlockFormat(view.format))
        return true;
    const bool rightOnEdge = rect.right % 4 == 0 || static_cast<UINT>(rect.right) == view.width;
    // In a view 10 wide, a right edge of 8 or 10 passes and 9 does not.
    const bool bottomOnEdge = rect.bottom % 4 == 0 || static_cast<UINT>(rect.bottom) == view.height;
    return rect.left % 4 == 0 && rect.top % 4 == 0 && rightOnEdge && bottomOnEdge;
}

d3d9rt::TexelFilter texelFilterOf(DWORD d3dxFilter)
{
    // Only the low byte picks the filter; flags above it are ignored. D3DX_DEFAULT has all bits
    // set, so it ends up as box.
    switch (d3dxFilter & 0xFF) {
    case D3DX_FILTER_NONE:
    case D3DX_FILTER_POINT:
        return d3d9rt::TexelFilter::point;
    case D3DX_FILTER_LINEAR:
        return d3d9rt::TexelFilter::linear;
    default:
        return d3d9rt::TexelFilter::box;
    }
}

} // namespace d3dximage
