#include "platform/d3dx9/image/stb_codec.h"

#include "platform/d3dx9/image/format_checks.h"
#include "platform/d3dx9/image/png_format.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>

namespace d3dximage {
namespace {

// The file format by its first bytes; TGA files have no mark of their own.
D3DXIMAGE_FILEFORMAT fileFormatOf(const BYTE* data, UINT size)
{
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return D3DXIFF_PNG;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return D3DXIFF_JPG;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return D3DXIFF_BMP;
    return D3DXIFF_TGA;
}

// Whether the file holds all the data of the image its header states. Files of the other formats
// stb knows (GIF, PSD, ...) have no TGA header and are refused here.
bool dataComplete(D3DXIMAGE_FILEFORMAT format, const BYTE* data, UINT size)
{
    switch (format) {
    case D3DXIFF_PNG:
        return pngDataComplete(data, size);
    case D3DXIFF_JPG:
        return jpgDataComplete(data, size);
    case D3DXIFF_BMP:
        return bmpDataComplete(data, size);
    default:
        return tgaDataComplete(data, size);
    }
}

// Whether stb can be handed the bytes: its sizes are ints.
bool readable(const BYTE* data, UINT size)
{
    return data != nullptr && size > 0 && size <= static_cast<UINT>(INT_MAX);
}

// The format of the file's texels. A PNG's comes from its own header: the library's count of
// channels leaves out a grey or RGB image's colour key, or counts it, by its release. A JPG's
// colours have no alpha.
std::optional<D3DFORMAT> texelFormat(D3DXIMAGE_FILEFORMAT fileFormat, const BYTE* data, UINT size, int channels)
{
    if (fileFormat == D3DXIFF_PNG)
        return pngFormat(data, size);
    if (channels == 1)
        return D3DFMT_L8;
    return fileFormat == D3DXIFF_JPG || channels == 3 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
}

constexpr int jpgQuality = 90;

} // namespace

void StbFree::operator()(BYTE* pixels) const
{
    stbi_image_free(pixels);
}

std::optional<D3DXIMAGE_INFO> stbImageInfo(const BYTE* data, UINT size)
{
    if (!readable(data, size))
        return std::nullopt;
    const D3DXIMAGE_FILEFORMAT fileFormat = fileFormatOf(data, size);
    int width = 0, height = 0, channels = 0;
    if (!dataComplete(fileFormat, data, size) ||
        stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) == 0)
        return std::nullopt;
    // The library's information keeps the sign of a BMP's height, negative for rows stored top
    // row first; its decoder turns such rows the right way up.
    if (fileFormat == D3DXIFF_BMP && height < 0 && height != INT_MIN)
        height = -height;
    const std::optional<D3DFORMAT> format = texelFormat(fileFormat, data, size, channels);
    if (width <= 0 || height <= 0 || !format)
        return std::nullopt;
    return D3DXIMAGE_INFO{static_cast<UINT>(width), static_cast<UINT>(height), 1, 1, *format, D3DRTYPE_TEXTURE,
                          fileFormat};
}

std::optional<StbPixels> stbDecode(const BYTE* data, UINT size, const D3DXIMAGE_INFO& info)
{
    const int wanted = info.Format == D3DFMT_L8 ? 1 : 4;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<BYTE, StbFree> pixels(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, wanted));
    if (!pixels || static_cast<UINT>(width) != info.Width || static_cast<UINT>(height) != info.Height)
        return std::nullopt;
    return StbPixels{std::move(pixels), info.Width, info.Height, wanted == 1 ? D3DFMT_L8 : D3DFMT_A8B8G8R8};
}

bool stbWrite(const std::string& hostPath, D3DXIMAGE_FILEFORMAT format, UINT width, UINT height, const BYTE* rgba)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    switch (format) {
    case D3DXIFF_JPG:
        return stbi_write_jpg(hostPath.c_str(), w, h, 4, rgba, jpgQuality) != 0;
    case D3DXIFF_TGA:
        return stbi_write_tga(hostPath.c_str(), w, h, 4, rgba) != 0;
    case D3DXIFF_PNG:
        return stbi_write_png(hostPath.c_str(), w, h, 4, rgba, w * 4) != 0;
    case D3DXIFF_BMP:
        return stbi_write_bmp(hostPath.c_str(), w, h, 4, rgba) != 0;
    default:
        return false;
    }
}

} // namespace d3dximage
