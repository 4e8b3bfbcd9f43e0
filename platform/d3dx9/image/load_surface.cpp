// Copies between surfaces, scaling with a filter and converting formats.

#include "platform/d3d9/surface.h"
#include "platform/d3dx9/image/d3dx9_image.h"
#include "platform/d3dx9/image/pixel_access.h"

using namespace d3dximage;

// Runs in three steps: the source rectangle becomes float texels, those are scaled to the
// destination's size, and the result is encoded in the destination's format. A null rectangle
// means the whole surface.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface, const PALETTEENTRY*, const RECT* pDestRect,
                                   IDirect3DSurface9* pSrcSurface, const PALETTEENTRY*, const RECT* pSrcRect,
                                   DWORD Filter, D3DCOLOR)
{
    if (pDestSurface == nullptr || pSrcSurface == nullptr)
        return D3DERR_INVALIDCALL;
    auto& dest = *static_cast<d3d9rt::Surface*>(pDestSurface);
    auto& source = *static_cast<d3d9rt::Surface*>(pSrcSurface);
    const PixelView to = viewOf(dest);
    const PixelView from = viewOf(source);
    const RECT destRect = pDestRect != nullptr ? *pDestRect : d3d9rt::wholeRect(dest);
    const RECT sourceRect = pSrcRect != nullptr ? *pSrcRect : d3d9rt::wholeRect(source);
    // All refusals come before any pixel is touched. writableRect also rules out empty or inverted
    // destination rectangles, so the sizes cast to UINT below are positive.
    if (dest.isLocked() || source.isLocked() || !canConvert(to.format) || !canConvert(from.format) ||
        !d3d9rt::rectInside(sourceRect, source) || !writableRect(to, destRect))
        return D3DERR_INVALIDCALL;
    // The texels are held apart from the surface, so source and destination may be the same
    // surface, even with overlapping rectangles.
    const std::optional<TexelImage> read = readPixels(from, sourceRect);
    const std::optional<TexelImage> scaled =
        read ? read->scaled(static_cast<UINT>(destRect.right - destRect.left),
                            static_cast<UINT>(destRect.bottom - destRect.top), texelFilterOf(Filter))
             : std::nullopt;
    if (!scaled)
        return E_OUTOFMEMORY;
    writePixels(to, destRect, *scaled);
    return D3D_OK;
}
