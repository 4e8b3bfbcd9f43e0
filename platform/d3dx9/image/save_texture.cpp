// Saving a texture: DDS with every level and face as stored, the other formats as the top level
// of the first face through stb.

#include "platform/d3d9/texture.h"
#include "platform/d3dx9/image/dds_format.h"
#include "platform/d3dx9/image/pixel_access.h"
#include "platform/d3dx9/image/stb_codec.h"
#include "platform/win32/path_translation.h"

#include <cstdio>
#include <memory>
#include <new>

namespace d3dximage {
namespace {

// Closes the file on the early returns of saveDds; unique_ptr doesn't call it for a null pointer.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Copies the stored rows without converting them, so formats canConvert refuses can still be saved
// if ddsHeader accepts them.
template <class Texture>
HRESULT saveDds(const std::string& hostPath, Texture& texture)
{
    const d3d9rt::TextureShape& shape = texture.shape();
    const std::optional<std::array<BYTE, ddsHeaderSize>> header =
        ddsHeader(shape.top.Format, shape.top.Width, shape.top.Height, shape.levels, shape.faces == 6);
    // Checked before the file is opened, so a format without a header neither creates nor
    // truncates a file.
    if (!header)
        return D3DERR_INVALIDCALL;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(hostPath.c_str(), "wb"));
    if (!file || std::fwrite(header->data(), 1, header->size(), file.get()) != header->size())
        return D3DERR_INVALIDCALL;
    // DDS keeps all levels of one face together before the next face, so the loops can't be
    // swapped.
    for (UINT face = 0; face < shape.faces; ++face) {
        for (UINT index = 0; index < shape.levels; ++index) {
            const PixelView level = viewOf(*texture.level(face, index));
            const PackedLevelSize size = packedLevelSize(level.format, level.width, level.height);
            for (UINT row = 0; row < size.rows; ++row) {
                // Rows are pitch bytes apart in memory but packed in the file, so only rowBytes of
                // each are written. For DXT formats a row is a row of blocks.
                if (std::fwrite(level.bytes + row * level.pitch, 1, size.rowBytes, file.get()) != size.rowBytes)
                    return D3DERR_INVALIDCALL;
            }
        }
    }
    // release() keeps the deleter from closing the file a second time. The result matters because
    // fclose flushes buffered data, so a full disk may show up only here.
    return std::fclose(file.release()) == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

// Goes through float texels to reach the one byte layout handed to stbWrite, whatever format the
// texture has.
template <class Texture>
HRESULT saveWithStb(const std::string& hostPath, D3DXIMAGE_FILEFORMAT format, Texture& texture)
{
    const PixelView top = viewOf(*texture.level(0, 0));
    if (!canConvert(top.format))
        return D3DERR_INVALIDCALL;
    const std::optional<TexelImage> texels =
        readPixels(top, {0, 0, static_cast<LONG>(top.width), static_cast<LONG>(top.height)});
    // The size_t operand comes first so that the product isn't computed in 32 bits. A 256 x 128
    // level takes 131072 bytes. nothrow turns a failed allocation into the null tested below.
    std::unique_ptr<BYTE[]> rgba(new (std::nothrow) BYTE[std::size_t{top.width} * top.height * 4]);
    if (!texels || !rgba)
        return E_OUTOFMEMORY;
    // stb takes R, G, B, A bytes: A8B8G8R8 in the runtime's terms.
    const PixelView bytes{rgba.get(), std::size_t{top.width} * 4, D3DFMT_A8B8G8R8, top.width, top.height};
    // This view is no block format, so the texels go through the runtime's codec into rgba, rows
    // packed without padding.
    writePixels(bytes, {0, 0, static_cast<LONG>(top.width), static_cast<LONG>(top.height)}, *texels);
    return stbWrite(hostPath, format, top.width, top.height, rgba.get()) ? D3D_OK : D3DERR_INVALIDCALL;
}

template <class Texture>
HRESULT save(const std::string& hostPath, D3DXIMAGE_FILEFORMAT format, Texture& texture)
{
    return format == D3DXIFF_DDS ? saveDds(hostPath, texture) : saveWithStb(hostPath, format, texture);
}

} // namespace
} // namespace d3dximage

HRESULT D3DXSaveTextureToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                               IDirect3DBaseTexture9* pSrcTexture, const PALETTEENTRY*)
{
    // Refuses the file formats numbered after DDS; those before it go to stbWrite.
    if (pDestFile == nullptr || pSrcTexture == nullptr || DestFormat > D3DXIFF_DDS)
        return D3DERR_INVALIDCALL;
    const std::string hostPath = win32::toHostPath(pDestFile);
    // The reported type decides which downcast is valid. Other kinds, such as volume textures, are
    // refused before any file is opened.
    switch (pSrcTexture->GetType()) {
    case D3DRTYPE_TEXTURE:
        return d3dximage::save(hostPath, DestFormat,
                               *static_cast<d3d9rt::Texture*>(static_cast<IDirect3DTexture9*>(pSrcTexture)));
    case D3DRTYPE_CUBETEXTURE:
        return d3dximage::save(hostPath, DestFormat,
                               *static_cast<d3d9rt::CubeTexture*>(static_cast<IDirect3DCubeTexture9*>(pSrcTexture)));
    default:
        return D3DERR_INVALIDCALL;
    }
}
