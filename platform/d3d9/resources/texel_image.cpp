/*
 * Turns rectangles of surface memory into texels, resizes them and writes them back in the
 * surface's format. readTexels decodes row by row into a TexelImage, scaled fills a second image
 * by calling one of three sample functions for each target texel, and writeTexels encodes an image
 * from a rectangle's top left corner on. Reading and writing do not check the rectangle:
 * rectInside is the test for that, and wholeRect gives the one that covers a surface. When texels
 * cannot be allocated, the caller gets an empty optional.
 */
#include "platform/d3d9/texel_image.h"

#include "platform/d3d9/surface.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace d3d9rt {
namespace {

// Alpha is mixed like the colours and does not weight them; with t at 0.25 a channel going from 0
// to 1 gives 0.25.
Texel blend(const Texel& a, const Texel& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Where a target texel's centre falls in source texels.
float sourceCentre(UINT target, UINT targetSize, UINT sourceSize)
{
    // The 0.5 measures from centre to centre: shrinking 4 texels to 2 puts target 0 at 0.5 * 4 / 2
    // = 1.0 and target 1 at 3.0.
    return (static_cast<float>(target) + 0.5f) * static_cast<float>(sourceSize) / static_cast<float>(targetSize);
}

Texel pointSample(const TexelImage& source, UINT x, UINT y, UINT width, UINT height)
{
    const auto pick = [](UINT target, UINT targetSize, UINT sourceSize) {
        // Truncating gives the texel that holds the centre, so 4 to 2 picks texels 1 and 3. The
        // source must not be empty, or sourceSize - 1 wraps.
        return std::min(static_cast<UINT>(sourceCentre(target, targetSize, sourceSize)), sourceSize - 1);
    };
    return source.at(pick(x, width, source.width()), pick(y, height, source.height()));
}

Texel linearSample(const TexelImage& source, UINT x, UINT y, UINT width, UINT height)
{
    // The two source texels around the centre and the weight of the second.
    struct Span {
        UINT first;
        UINT second;
        float weight;
    };
    const auto span = [](UINT target, UINT targetSize, UINT sourceSize) {
        // Less 0.5, whole numbers stand for source centres: 4 to 2 puts target 0 at 0.5, halfway
        // between texels 0 and 1. Enlarging 2 to 4 gives 0.25 - 0.5 there, which must be clamped
        // before the cast to unsigned.
        const float position = std::max(sourceCentre(target, targetSize, sourceSize) - 0.5f, 0.0f);
        const UINT first = std::min(static_cast<UINT>(position), sourceSize - 1);
        // At the far edge both indices are the last texel, so the weight has no effect: 2 to 4,
        // target 3 is at 1.25 and blends texel 1 with itself.
        return Span{first, std::min(first + 1, sourceSize - 1), position - static_cast<float>(first)};
    };
    const Span across = span(x, width, source.width());
    const Span down = span(y, height, source.height());
    const Texel top = blend(source.at(across.first, down.first), source.at(across.second, down.first), across.weight);
    const Texel bottom =
        blend(source.at(across.first, down.second), source.at(across.second, down.second), across.weight);
    return blend(top, bottom, down.weight);
}

Texel boxSample(const TexelImage& source, UINT x, UINT y, UINT width, UINT height)
{
    const auto range = [](UINT target, UINT targetSize, UINT sourceSize) {
        // The 64-bit products cannot overflow. Each range ends where the next begins: 5 to 2 gives
        // 0 to 2 and 2 to 5, ends excluded, so shrinking counts each source texel once.
        const UINT first = static_cast<UINT>(std::uint64_t{target} * sourceSize / targetSize);
        const UINT end = static_cast<UINT>((std::uint64_t{target} + 1) * sourceSize / targetSize);
        // Enlarging can give an empty range, as 2 to 4 does for target 0; one texel is the least,
        // which also keeps the divisor below from being zero.
        return std::pair{first, std::max(end, first + 1)};
    };
    const auto [left, right] = range(x, width, source.width());
    const auto [top, bottom] = range(y, height, source.height());
    Texel sum{0, 0, 0, 0};
    for (UINT sy = top; sy < bottom; ++sy) {
        for (UINT sx = left; sx < right; ++sx) {
            const Texel& texel = source.at(sx, sy);
            sum = {sum.r + texel.r, sum.g + texel.g, sum.b + texel.b, sum.a + texel.a};
        }
    }
    const float count = static_cast<float>((right - left) * (bottom - top));
    return {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
}

} // namespace

std::optional<TexelImage> TexelImage::create(UINT width, UINT height)
{
    std::unique_ptr<Texel[]> texels(new (std::nothrow) Texel[std::size_t{width} * height]);
    if (!texels)
        return std::nullopt;
    return TexelImage(width, height, std::move(texels));
}

std::optional<TexelImage> TexelImage::scaled(UINT width, UINT height, TexelFilter filter) const
{
    std::optional<TexelImage> target = create(width, height);
    if (!target)
        return std::nullopt;
    // A filter that is neither point nor linear takes the box average.
    const auto sample = filter == TexelFilter::point ? pointSample : filter == TexelFilter::linear ? linearSample
                                                                                                    : boxSample;
    for (UINT y = 0; y < height; ++y) {
        Texel* row = target->row(y);
        for (UINT x = 0; x < width; ++x)
            row[x] = sample(*this, x, y, width, height);
    }
    return target;
}

RECT wholeRect(const Surface& surface)
{
    return {0, 0, static_cast<LONG>(surface.desc().Width), static_cast<LONG>(surface.desc().Height)};
}

bool rectInside(const RECT& rect, const Surface& surface)
{
    // Empty and reversed rectangles fail too. The signed tests come first: with left at least 0
    // and right above it, the casts to UINT cannot turn a negative edge into a huge one.
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           static_cast<UINT>(rect.right) <= surface.desc().Width &&
           static_cast<UINT>(rect.bottom) <= surface.desc().Height;
}

std::optional<TexelImage> readTexels(const BYTE* rows, std::size_t pitch, D3DFORMAT format, const RECT& rect)
{
    const UINT width = static_cast<UINT>(rect.right - rect.left);
    const UINT height = static_cast<UINT>(rect.bottom - rect.top);
    std::optional<TexelImage> image = TexelImage::create(width, height);
    if (!image)
        return std::nullopt;
    // rows is the start of the whole surface, so both the left and the top of the rectangle are
    // added; at 32 bits per pixel, left 3 is 12 bytes in.
    const std::size_t offset = std::size_t(rect.left) * findFormat(format)->bitsPerPixel / 8;
    for (UINT y = 0; y < height; ++y)
        decodeRow(format, rows + (rect.top + y) * pitch + offset, width, image->row(y));
    return image;
}

void writeTexels(BYTE* rows, std::size_t pitch, D3DFORMAT format, const RECT& rect, const TexelImage& image)
{
    // Only left and top of the rectangle are used; the image's own size decides how much is
    // written, so it must match the rectangle.
    const std::size_t offset = std::size_t(rect.left) * findFormat(format)->bitsPerPixel / 8;
    for (UINT y = 0; y < image.height(); ++y)
        encodeRow(format, image.row(y), image.width(), rows + (rect.top + y) * pitch + offset);
}

std::optional<TexelImage> readTexels(const Surface& surface, const RECT& rect)
{
    return readTexels(surface.row(0), surface.layout().pitch, surface.desc().Format, rect);
}

void writeTexels(Surface& surface, const RECT& rect, const TexelImage& image)
{
    writeTexels(surface.row(0), surface.layout().pitch, surface.desc().Format, rect, image);
}

} // namespace d3d9rt
