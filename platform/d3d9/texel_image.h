#pragma once

// A rectangle of float RGBA texels, and the filters that scale one to another size.

#include "platform/d3d9/resources/pixel_codec.h"
#include "platform/windows/user_types.h"

#include <memory>
#include <optional>

namespace d3d9rt {

class Surface;

enum class TexelFilter { point, linear, box };

class TexelImage {
public:
    // An image of that size, or nothing when its memory cannot be had.
    static std::optional<TexelImage> create(UINT width, UINT height);

    UINT width() const { return width_; }
    UINT height() const { return height_; }
    Texel* row(UINT y) { return texels_.get() + std::size_t{y} * width_; }
    const Texel* row(UINT y) const { return texels_.get() + std::size_t{y} * width_; }
    const Texel& at(UINT x, UINT y) const { return row(y)[x]; }

    // This image scaled to the size: point takes the texel under each target texel's centre,
    // linear blends the four nearest, box averages the texels each target texel covers.
    std::optional<TexelImage> scaled(UINT width, UINT height, TexelFilter filter) const;

private:
    TexelImage(UINT width, UINT height, std::unique_ptr<Texel[]> texels)
        : width_(width), height_(height), texels_(std::move(texels))
    {
    }

    UINT width_;
    UINT height_;
    std::unique_ptr<Texel[]> texels_;
};

// The whole surface as a rectangle.
RECT wholeRect(const Surface& surface);
// Whether the rectangle is non-empty and lies inside the surface.
bool rectInside(const RECT& rect, const Surface& surface);

// A rectangle of uncompressed pixels, in rows pitch bytes apart, read as texels or written from
// them; the same of a surface's pixels.
std::optional<TexelImage> readTexels(const BYTE* rows, std::size_t pitch, D3DFORMAT format, const RECT& rect);
void writeTexels(BYTE* rows, std::size_t pitch, D3DFORMAT format, const RECT& rect, const TexelImage& image);
std::optional<TexelImage> readTexels(const Surface& surface, const RECT& rect);
void writeTexels(Surface& surface, const RECT& rect, const TexelImage& image);

} // namespace d3d9rt
