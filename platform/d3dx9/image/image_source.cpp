/*
 * Opens an image in memory, as DDS or through the stb functions, and hands out views of its
 * pixels. The source keeps the caller's pointer, not a copy, so the bytes must outlive it. For
 * files other than DDS, decode must succeed before level.
 */
#include "platform/d3dx9/image/image_source.h"

namespace d3dximage {

std::optional<ImageSource> ImageSource::open(const void* data, UINT size)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    if (bytes == nullptr || size == 0)
        return std::nullopt;
    if (looksLikeDds(bytes, size)) {
        std::optional<DdsFile> dds = DdsFile::read(bytes, size);
        if (!dds)
            return std::nullopt;
        const D3DXIMAGE_INFO info = dds->info();
        return ImageSource(bytes, size, info, std::move(dds));
    }
    const std::optional<D3DXIMAGE_INFO> info = stbImageInfo(bytes, size);
    if (!info)
        return std::nullopt;
    return ImageSource(bytes, size, *info, std::nullopt);
}

bool ImageSource::decode()
{
    if (dds_ || decoded_)
        return true;
    decoded_ = stbDecode(data_, size_, info_);
    return decoded_.has_value();
}

PixelView ImageSource::level(UINT face, UINT index) const
{
    if (dds_) {
        const DdsLevel level = dds_->level(face, index);
        // The view points into the caller's const input, so it must only be read.
        return {const_cast<BYTE*>(level.bytes), level.rowBytes, info_.Format, level.width, level.height};
    }
    // Decoded pixels have a single level, so face and index are ignored here; a row 100 pixels
    // wide takes 100 bytes as L8, otherwise 400.
    const UINT bytesPerPixel = decoded_->format == D3DFMT_L8 ? 1 : 4;
    return {decoded_->bytes.get(), std::size_t{decoded_->width} * bytesPerPixel, decoded_->format, decoded_->width,
            decoded_->height};
}

} // namespace d3dximage
