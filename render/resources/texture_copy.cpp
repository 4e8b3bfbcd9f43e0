// Copying one texture's image into another, or between a texture and the back buffer.

#include "render/resources/texture.h"
#include "render/resources/texture_level.h"

#include "d3dapp/framework_globals.h"
#include "render/device/render_device.h"
#include "render/resources/texture_targets.h"

namespace {

// Copies images between two 2D textures, or between a texture and the back buffer, with a point or
// linear filter. CTexture::copyFrom forwards to CTexture::copy, which settles the back-buffer
// cases first because that target is a marker value, not an object. Those cases touch level 0
// only, while a texture-to-texture copy walks the destination's whole mip chain. texture2DOf
// screens every pointer before a level surface is taken, and an unusable one ends the copy
// silently.
struct CopyFilter {
    D3DTEXTUREFILTERTYPE device;
    DWORD d3dx;
};

// The caller's filter number is the index: 0 is point, 1 is linear, and copy refuses anything
// larger. Each row pairs the constants of the two copy calls so both paths filter alike.
constexpr CopyFilter copyFilters[] = {{D3DTEXF_POINT, D3DX_FILTER_POINT}, {D3DTEXF_LINEAR, D3DX_FILTER_LINEAR}};

// Scales an area to the next mip level, so left 64 and right 128 become 32 and 64. Null stands for
// the whole surface and stays null.
void halve(RECT* rect)
{
    if (rect == nullptr)
        return;
    rect->left /= 2;
    rect->top /= 2;
    rect->right /= 2;
    rect->bottom /= 2;
}

} // namespace

IDirect3DTexture9* texture2DOf(const CTexture* texture)
{
    // The marker comparisons must come before getKind(), since the back-buffer value points at no
    // object.
    if (texture == nullptr || texture == Render::backBufferTarget || texture == Render::currentTarget ||
        texture->getKind() != 0)
        return nullptr;
    return static_cast<IDirect3DTexture9*>(texture->getD3DTexture());
}

void CTexture::copyFrom(CTexture* source, const RECT* destRect, const RECT* sourceRect, std::uint32_t filter)
{
    copy(this, source, destRect, sourceRect, filter);
}

void CTexture::copy(CTexture* dest, CTexture* source, const RECT* destRect, const RECT* sourceRect,
                    std::uint32_t filter)
{
    if (filter >= std::size(copyFilters) || (dest == Render::backBufferTarget && source == Render::backBufferTarget))
        return;
    const CopyFilter& chosen = copyFilters[filter];
    // The callers' rectangles are const, and the level loop shrinks its areas in place, so it
    // works on local copies.
    RECT destCopy{};
    RECT sourceCopy{};
    RECT* destArea = copyRect(&destCopy, destRect);
    RECT* sourceArea = copyRect(&sourceCopy, sourceRect);
    IDirect3DSurface9* backBuffer = Render::getBackBufferSurface();
    if (dest == Render::backBufferTarget) {
        IDirect3DTexture9* from = texture2DOf(source);
        if (from == nullptr || backBuffer == nullptr)
            return;
        const TextureLevel level(from, 0);
        g_d3dDevice->StretchRect(level.get(), sourceArea, backBuffer, destArea, chosen.device);
        return;
    }
    IDirect3DTexture9* to = texture2DOf(dest);
    if (source == Render::backBufferTarget) {
        if (to == nullptr || backBuffer == nullptr)
            return;
        const TextureLevel level(to, 0);
        g_d3dDevice->StretchRect(backBuffer, sourceArea, level.get(), destArea, chosen.device);
        return;
    }
    IDirect3DTexture9* from = texture2DOf(source);
    if (to == nullptr || from == nullptr)
        return;
    // StretchRect works on default-pool surfaces only; with any other pool on either side, D3DX
    // does the transfer.
    const bool onCard = dest->pool == D3DPOOL_DEFAULT && source->pool == D3DPOOL_DEFAULT;
    const UINT sourceLevels = from->GetLevelCount();
    for (UINT index = 0; index < to->GetLevelCount(); ++index) {
        const TextureLevel destLevel(to, index);
        // A shorter source repeats its last level: with three source levels and five destination
        // levels, the indices read are 0, 1, 2, 2, 2.
        const TextureLevel sourceLevel(from, std::min(index, sourceLevels - 1));
        if (onCard)
            g_d3dDevice->StretchRect(sourceLevel.get(), sourceArea, destLevel.get(), destArea, chosen.device);
        else
            D3DXLoadSurfaceFromSurface(destLevel.get(), nullptr, destArea, sourceLevel.get(), nullptr, sourceArea,
                                       chosen.d3dx, 0);
        halve(destArea);
        halve(sourceArea);
    }
}
