/*
 * Checks icons, cursors, bitmaps, device contexts and the cursor clip through the calls a program
 * uses to turn an icon into pixels. The usual path is LoadIconA or LoadCursor, then GetIconInfo
 * for the mask and colour bitmaps, then GetDIBits for their contents. Pixels are read bottom-up,
 * so the tests flip the row before comparing them with a picture position. Handle lifetimes are
 * checked as well: shared icons and stock objects outlive a delete, while bitmaps and device
 * contexts do not.
 */
#include "platform/windows/gdi.h"
#include "platform/windows/resources.h"
#include "platform/windows/windows_test.h"
#include "tests/platform/windows/sample_resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace windows_test;

// The bitmap's rows as GetDIBits gives them for a cursor: 32 bits, bottom-up.
std::vector<std::uint32_t> readBottomUp(HBITMAP bitmap, LONG width, LONG height)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    BITMAPINFO info{};
    // The positive height asks for the bottom row first, so picture row y starts at (height - 1 -
    // y) * width.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(lines, height);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

BITMAP bitmapOf(HBITMAP handle)
{
    BITMAP bitmap{};
    // GetObjectA returns the number of bytes it wrote; the full size means that every field was
    // filled in.
    EXPECT_EQ(GetObjectA(handle, sizeof bitmap, &bitmap), static_cast<int>(sizeof bitmap));
    return bitmap;
}

// Resets the simulated system both before and after each test, so that handles or a cursor clip
// from one test cannot influence another.
class GdiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_test::reset();
        registerSampleResources();
    }
    void TearDown() override { windows_test::reset(); }
};

TEST_F(GdiTest, ColourIconGivesItsPixelsAndMaskBottomUp)
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(sampleIconId));
    ASSERT_NE(icon, nullptr);
    // A null module and the program's own module name the same resource, and a shared icon is
    // loaded once, so the handles are equal.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(sampleIconId)), icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    // An icon's hot spot is its centre: 32 / 2 = 16.
    EXPECT_EQ(info.xHotspot, 16u);
    ASSERT_NE(info.hbmColor, nullptr);
    // The standard size is chosen, at the deepest colours.
    BITMAP mask = bitmapOf(info.hbmMask);
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, 32);
    EXPECT_EQ(mask.bmBitsPixel, 1);

    std::vector<std::uint32_t> colour = readBottomUp(info.hbmColor, 32, 32);
    std::vector<std::uint32_t> andMask = readBottomUp(info.hbmMask, 32, 32);
    for (int y : {0, 5, 16, 31}) {
        for (int x : {0, 3, 16, 31}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Picture row 5 is row 31 - 5 = 26 of the buffer and starts at index 26 * 32 = 832.
            std::size_t row = static_cast<std::size_t>(31 - y) * 32;
            EXPECT_EQ(colour[row + static_cast<std::size_t>(x)], sampleIconPixel(x, y));
            // The mask has one bit per pixel; read at 32 bits, a set bit becomes white and a clear
            // bit black.
            EXPECT_EQ(andMask[row + static_cast<std::size_t>(x)], sampleIconTransparent(x, y) ? 0x00FFFFFFu : 0u);
        }
    }
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    // The first delete ended the handle, so a second one must fail.
    EXPECT_FALSE(DeleteObject(info.hbmColor));
    // A shared icon survives its users.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(GetIconInfo(icon, &info));
}

TEST_F(GdiTest, MonochromeIconHoldsAndAboveXorInItsMask)
{
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(sampleMonochromeIconId));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.hbmColor, nullptr);
    BITMAP mask = bitmapOf(info.hbmMask);
    EXPECT_EQ(mask.bmWidth, 32);
    // Without a colour bitmap, the mask holds two 32-row images, one above the other.
    EXPECT_EQ(mask.bmHeight, 64);
    std::vector<std::uint32_t> pixels = readBottomUp(info.hbmMask, 32, 64);
    // Takes picture positions in the double-height mask: (3, 10) is at (63 - 10) * 32 + 3 = 1699,
    // and y = 32 is the first XOR row.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>((63 - y) * 32 + x)]; };
    // AND mask on top: the left half transparent.
    EXPECT_EQ(at(3, 10), 0x00FFFFFFu);
    EXPECT_EQ(at(20, 10), 0u);
    // XOR mask below: a checker of 4-pixel squares.
    EXPECT_EQ(at(0, 32), 0u);
    EXPECT_EQ(at(4, 32), 0x00FFFFFFu);
    // One square right and one down from the black corner is black again.
    EXPECT_EQ(at(4, 36), 0u);
}

TEST_F(GdiTest, ArrowCursorIsMonochromeWithTheHotSpotAtTheTip)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(arrow, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    EXPECT_EQ(info.hbmColor, nullptr);
    EXPECT_EQ(bitmapOf(info.hbmMask).bmHeight, 64);
    std::vector<std::uint32_t> pixels = readBottomUp(info.hbmMask, 32, 64);
    // A pixel's look depends on both halves, 32 rows apart: AND 0 with XOR 0 is black, while AND 1
    // with XOR 0 leaves the screen as it was.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>((63 - y) * 32 + x)]; };
    EXPECT_EQ(at(0, 0), 0u);          // the tip is opaque
    EXPECT_EQ(at(31, 0), 0x00FFFFFFu); // the far corner transparent
    EXPECT_EQ(at(0, 32), 0u);          // and the tip's outline black
}

TEST_F(GdiTest, GetDIBitsRefusesWhatItCannotDo)
{
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(sampleIconId));
    ICONINFO info{};
    GetIconInfo(icon, &info);
    HDC memory = CreateCompatibleDC(GetDC(nullptr));
    std::vector<std::uint32_t> pixels(32 * 32);
    BITMAPINFO header{};
    header.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, 32, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetDIBits(memory, info.hbmColor, 0, 32, pixels.data(), &header, DIB_RGB_COLORS), 0);
    // From here the header is acceptable, so each refusal below comes from its null handle and not
    // from the 24-bit format.
    header.bmiHeader.biBitCount = 32;
    EXPECT_EQ(GetDIBits(nullptr, info.hbmColor, 0, 32, pixels.data(), &header, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(memory, nullptr, 0, 32, pixels.data(), &header, DIB_RGB_COLORS), 0);
    // Lines past the bottom of the bitmap are not copied.
    EXPECT_EQ(GetDIBits(memory, info.hbmColor, 30, 8, pixels.data(), &header, DIB_RGB_COLORS), 2);
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
    EXPECT_EQ(GetObjectA(nullptr, sizeof(BITMAP), pixels.data()), 0);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
}

TEST_F(GdiTest, MetricsStockObjectsAndCursorClip)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_NE(white, nullptr);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    // Deleting a stock object reports success yet leaves it alive; the same handle is returned
    // afterwards.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);

    RECT clip{10, 20, 300, 400};
    ASSERT_TRUE(ClipCursor(&clip));
    RECT seen{};
    GetClipCursor(&seen);
    EXPECT_EQ(seen.left, 10);
    EXPECT_EQ(seen.bottom, 400);
    // Null lifts the restriction, and the clip reported next is the whole screen again.
    ClipCursor(nullptr);
    GetClipCursor(&seen);
    EXPECT_EQ(seen.left, 0);
    EXPECT_EQ(seen.right, GetSystemMetrics(SM_CXSCREEN));
}

} // namespace
