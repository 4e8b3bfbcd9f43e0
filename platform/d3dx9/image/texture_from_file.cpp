// Textures from image files in memory, and empty textures.

#include "platform/d3d9/texture.h"
#include "platform/d3dx9/image/device_support.h"
#include "platform/d3dx9/image/image_source.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace d3dximage {
namespace {

// Picks the caller's size unless it is 0, D3DX_DEFAULT or D3DX_FROM_FILE, which all mean the
// file's own. Nothing is rounded: a file 300 texels wide gives 300. The result may still exceed
// the device's largest size, so callers clamp it.
UINT sizeOrFile(UINT requested, UINT file)
{
    return requested == 0 || requested == D3DX_DEFAULT || requested == D3DX_FROM_FILE ? file : requested;
}

// The level count to create: 0 for a full chain, never more than the size has.
UINT levelsOrFile(UINT requested, UINT file, UINT width, UINT height)
{
    // D3DX_DEFAULT turns into 0, which the minimum below leaves at 0 and CreateTexture takes as a
    // full chain. A request of 20 levels for a 256 by 64 texture comes down to 9, the length of
    // its full chain.
    const UINT levels = requested == D3DX_FROM_FILE ? file : requested == D3DX_DEFAULT ? 0 : requested;
    return std::min(levels, d3d9rt::fullChainLength(width, height));
}

// Copies a level as it is when nothing changes, else converts and scales it.
bool fillLevel(const PixelView& source, const PixelView& target, DWORD filter)
{
    // With equal format and size the stored bytes are copied without decoding, so the texels stay
    // exact and the filter plays no part.
    if (source.format == target.format && source.width == target.width && source.height == target.height) {
        const PackedLevelSize size = packedLevelSize(source.format, source.width, source.height);
        // Equal pitches allow one copy that takes any row padding along. Otherwise each row starts
        // at its own side's pitch and only rowBytes are copied, because the padding differs.
        if (source.pitch == target.pitch) {
            std::memcpy(target.bytes, source.bytes, source.pitch * size.rows);
            return true;
        }
        for (UINT row = 0; row < size.rows; ++row)
            std::memcpy(target.bytes + row * target.pitch, source.bytes + row * source.pitch, size.rowBytes);
        return true;
    }
    const RECT whole{0, 0, static_cast<LONG>(source.width), static_cast<LONG>(source.height)};
    // The general path goes through a TexelImage: read the whole source, scale it to the target's
    // size, then write it in the target's format. An empty result from reading or scaling makes
    // the method return false before the target is touched.
    const std::optional<TexelImage> read = readPixels(source, whole);
    const std::optional<TexelImage> scaled =
        read ? read->scaled(target.width, target.height, texelFilterOf(filter)) : std::nullopt;
    if (!scaled)
        return false;
    writePixels(target, {0, 0, static_cast<LONG>(target.width), static_cast<LONG>(target.height)}, *scaled);
    return true;
}

// Fills every level of every face: from the file's level where it has one, else from the level above.
template <class Texture>
bool fillTexture(const ImageSource& source, Texture& texture, DWORD filter, DWORD mipFilter)
{
    const UINT fileLevels = source.info().MipLevels;
    for (UINT face = 0; face < texture.shape().faces; ++face) {
        for (UINT index = 0; index < texture.shape().levels; ++index) {
            const PixelView target = viewOf(*texture.level(face, index));
            const bool fromFile = index < fileLevels;
            // Levels are filled in ascending order, so level index - 1 is already complete when it
            // serves as a source. With 3 levels in the file and 5 in the texture, levels 0 to 2
            // come from the file with filter, level 3 from 2 and level 4 from 3 with mipFilter.
            // Level 0 must come from the file, since index - 1 would wrap there.
            const PixelView from = fromFile ? source.level(face, index) : viewOf(*texture.level(face, index - 1));
            if (!fillLevel(from, target, fromFile ? filter : mipFilter))
                return false;
        }
    }
    return true;
}

// Whether a texture of the interface is made from an image of the resource type: a 2D texture
// from any but a volume, a cube texture from a cube map only.
template <class Interface>
bool makesTextureFrom(D3DRESOURCETYPE type)
{
    if constexpr (std::is_same_v<Interface, IDirect3DCubeTexture9>)
        return type == D3DRTYPE_CUBETEXTURE;
    else
        return type != D3DRTYPE_VOLUMETEXTURE;
}

// Opens the file and checks that its image makes a texture of the interface that the device can
// hold; the pixels are decoded only then.
template <class Interface>
HRESULT openSource(IDirect3DDevice9* device, const void* data, UINT size, Interface** out,
                   std::optional<ImageSource>& source, DeviceSupport& support)
{
    // The caller's pointer is cleared before the other checks, so every later failure leaves it
    // null.
    if (out == nullptr)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // support.read has to succeed before the size limits below are compared and before the callers
    // ask for a nearest format.
    if (device == nullptr || data == nullptr || !support.read(*device))
        return D3DERR_INVALIDCALL;
    source = ImageSource::open(data, size);
    // The order matters: source must hold a value before it is used, and decode comes last so that
    // a rejected file costs no decoding. The limits apply to the file's own size, so a file wider
    // than maxWidth is refused even when a smaller texture was requested.
    if (!source || !makesTextureFrom<Interface>(source->info().ResourceType) || !canConvert(source->info().Format) ||
        source->info().Width > support.maxWidth || source->info().Height > support.maxHeight || !source->decode())
        return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

// Fills the new texture, or releases it when the pixels cannot be had.
template <class Runtime, class Interface>
HRESULT finish(const ImageSource& source, Interface* texture, DWORD filter, DWORD mipFilter, D3DXIMAGE_INFO* info,
               Interface** out)
{
    // The downcast relies on the device having created the texture as a Runtime object. On failure
    // the new texture is released here, as the caller has not received it yet.
    if (!fillTexture(source, *static_cast<Runtime*>(texture), filter, mipFilter)) {
        texture->Release();
        return E_OUTOFMEMORY;
    }
    // The image information and the texture pointer are handed out only after every level is
    // filled.
    if (info != nullptr)
        *info = source.info();
    *out = texture;
    return D3D_OK;
}

} // namespace
} // namespace d3dximage

using namespace d3dximage;

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*, IDirect3DTexture9** ppTexture)
{
    std::optional<ImageSource> source;
    DeviceSupport support;
    if (const HRESULT opened = openSource(pDevice, pSrcData, SrcDataSize, ppTexture, source, support);
        FAILED(opened))
        return opened;
    const D3DXIMAGE_INFO& info = source->info();
    // A width of 0 with a file 512 wide gives 512, while a request of 8192 on a device limited to
    // 4096 gives 4096. Width and height are clamped separately, so the proportions can change.
    const UINT width = std::min(sizeOrFile(Width, info.Width), support.maxWidth);
    const UINT height = std::min(sizeOrFile(Height, info.Height), support.maxHeight);
    // The requested or file format is replaced by the nearest one the device offers for this
    // usage. That final format is what canConvert must accept, because the fill writes it;
    // checking before creation leaves nothing to release.
    const D3DFORMAT format =
        support.nearestFormat(requestedOrFileFormat(Format, info.Format), Usage, D3DRTYPE_TEXTURE);
    if (!canConvert(format))
        return D3DERR_INVALIDCALL;
    IDirect3DTexture9* texture = nullptr;
    // The texture goes into a local pointer, so ppTexture stays null until finish has filled it.
    const HRESULT created =
        pDevice->CreateTexture(width, height, levelsOrFile(MipLevels, info.MipLevels, width, height), Usage, format, Pool, &texture,
                               nullptr);
    if (FAILED(created))
        return created;
    return finish<d3d9rt::Texture>(*source, texture, Filter, MipFilter, pSrcInfo, ppTexture);
}

// Follows the same steps as the 2D version, but openSource accepts only cube maps here, and
// fillTexture then repeats the level loop for each face.
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                                UINT Size, UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                DWORD Filter, DWORD MipFilter, D3DCOLOR, D3DXIMAGE_INFO* pSrcInfo,
                                                PALETTEENTRY*, IDirect3DCubeTexture9** ppCubeTexture)
{
    std::optional<ImageSource> source;
    DeviceSupport support;
    if (const HRESULT opened = openSource(pDevice, pSrcData, SrcDataSize, ppCubeTexture, source, support);
        FAILED(opened))
        return opened;
    const D3DXIMAGE_INFO& info = source->info();
    // One edge serves both dimensions, so only the file's width is consulted, and the level count
    // is worked out from edge by edge.
    const UINT edge = std::min(sizeOrFile(Size, info.Width), support.maxWidth);
    const D3DFORMAT format =
        support.nearestFormat(requestedOrFileFormat(Format, info.Format), Usage, D3DRTYPE_CUBETEXTURE);
    if (!canConvert(format))
        return D3DERR_INVALIDCALL;
    IDirect3DCubeTexture9* texture = nullptr;
    const HRESULT created = pDevice->CreateCubeTexture(edge, levelsOrFile(MipLevels, info.MipLevels, edge, edge), Usage, format,
                                                       Pool, &texture, nullptr);
    if (FAILED(created))
        return created;
    return finish<d3d9rt::CubeTexture>(*source, texture, Filter, MipFilter, pSrcInfo, ppCubeTexture);
}

// Creates a texture without filling it, so no source is opened and the format needs no canConvert
// check.
HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture)
{
    DeviceSupport support;
    if (pDevice == nullptr || ppTexture == nullptr || !support.read(*pDevice))
        return D3DERR_INVALIDCALL;
    // Sizes the caller leaves open are 256, as D3DX makes them; none exceeds the device's largest.
    constexpr UINT defaultSize = 256;
    const UINT width = std::min(Width == 0 || Width == D3DX_DEFAULT ? defaultSize : Width, support.maxWidth);
    const UINT height = std::min(Height == 0 || Height == D3DX_DEFAULT ? defaultSize : Height, support.maxHeight);
    const D3DFORMAT format = support.nearestFormat(Format, Usage, D3DRTYPE_TEXTURE);
    // Only D3DX_DEFAULT is translated, to 0 for a full chain. Any other level count reaches the
    // device as given, without the limit the file versions apply.
    return pDevice->CreateTexture(width, height, MipLevels == D3DX_DEFAULT ? 0 : MipLevels, Usage, format, Pool,
                                  ppTexture, nullptr);
}
