#pragma once

// An image file in memory as the texture functions read it: its information first, its pixels
// only once the caller has checked the sizes.

#include "platform/d3dx9/image/dds_format.h"
#include "platform/d3dx9/image/pixel_access.h"
#include "platform/d3dx9/image/stb_codec.h"

namespace d3dximage {

class ImageSource {
public:
    // The file's information; nothing when it is no image this stand-in reads.
    static std::optional<ImageSource> open(const void* data, UINT size);

    const D3DXIMAGE_INFO& info() const { return info_; }
    // Decodes the pixels where the file needs it; false when that fails.
    bool decode();
    // A level of a face (after decode).
    PixelView level(UINT face, UINT index) const;

private:
    ImageSource(const BYTE* data, UINT size, const D3DXIMAGE_INFO& info, std::optional<DdsFile> dds)
        : data_(data), size_(size), info_(info), dds_(std::move(dds))
    {
    }

    const BYTE* data_;
    UINT size_;
    D3DXIMAGE_INFO info_;
    std::optional<DdsFile> dds_;
    std::optional<StbPixels> decoded_;
};

} // namespace d3dximage
