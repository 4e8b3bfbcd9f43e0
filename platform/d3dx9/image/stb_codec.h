#pragma once

// JPG, PNG, TGA and BMP through stb: what a file holds, its pixels, and writing pixels as a file.

#include "platform/d3dx9/image/d3dx9_image.h"

#include <memory>
#include <optional>
#include <string>

namespace d3dximage {

// The image information of a JPG, PNG, TGA or BMP file stb can read; nothing for one it cannot,
// or whose data falls short of the image its header states.
std::optional<D3DXIMAGE_INFO> stbImageInfo(const BYTE* data, UINT size);

struct StbFree {
    void operator()(BYTE* pixels) const;
};

// Decoded pixels: L8 for files whose texels are L8, else A8B8G8R8 (stb's R, G, B, A byte order).
struct StbPixels {
    std::unique_ptr<BYTE, StbFree> bytes;
    UINT width;
    UINT height;
    D3DFORMAT format;
};
// The pixels of the file whose information stbImageInfo gave, decoded to the channels its format
// needs: the file has passed its checks.
std::optional<StbPixels> stbDecode(const BYTE* data, UINT size, const D3DXIMAGE_INFO& info);

// Writes rows of R, G, B, A bytes as a file of the format (JPG, TGA, PNG or BMP) at the host path.
bool stbWrite(const std::string& hostPath, D3DXIMAGE_FILEFORMAT format, UINT width, UINT height, const BYTE* rgba);

} // namespace d3dximage
