/*
 * Copies GDI bitmaps into Qt images pixel by pixel, by way of a top-down array of 32-bit values.
 * An empty array stands for a failed read, and the callers turn it into a null image. Bitmaps come
 * out opaque, while icons take their transparency from the AND mask.
 */
#include "platform/view/images.h"

#include "platform/windows/gdi.h"

#include <vector>

namespace view {

namespace {

// All rows of a bitmap, top-down, as 32-bit pixels.
std::vector<std::uint32_t> readPixels(HBITMAP bitmap, LONG width, LONG height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    HDC memory = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height asks for top-down rows, so pixel (x, y) is at y * width + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    if (GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) != height)
        pixels.clear();
    DeleteDC(memory);
    return pixels;
}

BITMAP sizeOf(HBITMAP bitmap)
{
    // Zeroed first, so a handle that GetObjectA rejects has size 0 by 0 and ends as a null image.
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return info;
}

} // namespace

QImage bitmapImage(HBITMAP bitmap)
{
    BITMAP info = sizeOf(bitmap);
    std::vector<std::uint32_t> pixels = readPixels(bitmap, info.bmWidth, info.bmHeight);
    if (pixels.empty())
        return {};
    QImage image(info.bmWidth, info.bmHeight, QImage::Format_RGB32);
    for (LONG y = 0; y < info.bmHeight; ++y)
        for (LONG x = 0; x < info.bmWidth; ++x)
            image.setPixel(x, y, 0xFF000000u | pixels[static_cast<std::size_t>(y * info.bmWidth + x)]);
    return image;
}

QImage iconImage(HICON icon)
{
    // GetIconInfo hands over new bitmaps that the caller must delete, which is done once their
    // pixels are read.
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return {};
    BITMAP mask = sizeOf(info.hbmMask);
    // A monochrome icon's mask holds the AND mask above the image (the XOR mask).
    LONG height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    // Read at full height: a monochrome mask of 32 by 64 gives 2048 pixels, the AND mask in the
    // first 1024 and the image after them.
    std::vector<std::uint32_t> andMask = readPixels(info.hbmMask, mask.bmWidth, mask.bmHeight);
    std::vector<std::uint32_t> colour =
        info.hbmColor ? readPixels(info.hbmColor, mask.bmWidth, height)
                      : std::vector<std::uint32_t>(andMask.begin() + mask.bmWidth * height, andMask.end());
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    if (andMask.empty() || colour.size() != static_cast<std::size_t>(mask.bmWidth * height))
        return {};
    QImage image(mask.bmWidth, height, QImage::Format_ARGB32);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < mask.bmWidth; ++x) {
            auto at = static_cast<std::size_t>(y * mask.bmWidth + x);
            // A set mask bit reads as white, a clear one as 0, so each pixel is either wholly
            // transparent or wholly opaque.
            bool transparent = andMask[at] != 0;
            image.setPixel(x, y, transparent ? 0u : 0xFF000000u | (colour[at] & 0x00FFFFFFu));
        }
    }
    return image;
}

} // namespace view
