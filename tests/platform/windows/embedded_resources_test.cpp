// Files compiled into the program with windows_add_resources (see CMakeLists.txt).

#include "platform/windows/gdi.h"
#include "platform/windows/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr WORD bitmapId = 7;
constexpr WORD iconId = 8;

// Reads a bitmap as 32-bit pixels with the top row first, so that pixel (x, y) is at y * width +
// x.
std::vector<std::uint32_t> topDownPixels(HBITMAP bitmap, LONG width, LONG height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    HDC memory = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height is what asks GetDIBits for top-down rows; a positive one would return
    // the bottom row first.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS), height);
    DeleteDC(memory);
    return pixels;
}

TEST(EmbeddedResources, BitmapFileIsFoundByIdAndLanguage)
{
    EXPECT_NE(FindResourceExA(nullptr, RT_BITMAP, MAKEINTRESOURCE(bitmapId), 1033), nullptr);
    HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCE(bitmapId));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    // Each value is 0xRRGGBB, three to a row: red, green, blue above white, black, grey.
    std::vector<std::uint32_t> expected{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    EXPECT_EQ(topDownPixels(bitmap, 3, 2), expected);
    DeleteObject(bitmap);
}

TEST(EmbeddedResources, IconFileGivesItsImageAndMask)
{
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(iconId));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    std::vector<std::uint32_t> colour = topDownPixels(info.hbmColor, 16, 16);
    std::vector<std::uint32_t> mask = topDownPixels(info.hbmMask, 16, 16);
    // Index 17 is 1 * 16 + 1, the pixel (1, 1). It is opaque, so its mask entry is 0, while its
    // left neighbour at index 16 is transparent and reads as white.
    EXPECT_EQ(colour[17], 0xFFF08020u);
    EXPECT_EQ(mask[16], 0x00FFFFFFu);
    EXPECT_EQ(mask[17], 0u);
    // GetIconInfo hands out bitmaps that belong to the caller, so both are deleted here.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

} // namespace
