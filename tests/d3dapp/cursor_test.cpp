// The device's cursor made from icons and cursors, checked pixel by pixel.

#include "tests/d3dapp/framework_fixture.h"
#include "tests/platform/windows/sample_resources.h"

#include "platform/windows/gdi.h"
#include "platform/windows/resources.h"

using namespace framework_testing;

namespace {

// One word for each row, with the leftmost pixel in bit 15. 0xCCC0 is 1100 1100 1100 0000, which
// sets columns 0, 1, 4, 5, 8 and 9. The low four bits are clear in all rows, hence a width of 12.
constexpr std::uint16_t stampRows[] = {0xCCC0, 0xA2A0, 0xA4A0, 0xA2A0, 0xCCC0};

// The bounds come first so that y is below 5 before it indexes the table; x and y must not be
// negative. For x = 1, y = 0 the word is shifted right by 14, which gives 3, and its lowest bit is
// set.
bool stampedAt(int x, int y) { return x < 12 && y < 5 && (stampRows[y] >> (15 - x) & 1) != 0; }

DWORD withStamp(DWORD pixel, int x, int y, bool stamp)
{
    // The OR makes the pixel opaque and sets the top bit of each colour channel: a transparent 0
    // becomes 0xFF808080, while opaque white stays as it is.
    return stamp && stampedAt(x, y) ? pixel | 0xFF808080 : pixel;
}

class CursorImage : public FrameworkTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        windows_test::registerSampleResources();
        // The cursor is set on g_d3dDevice, so an application has to be attached before any test
        // body runs.
        ASSERT_EQ(attach(runtimeSample("modern_desktop.d3d9")), S_OK);
    }

    static HICON sampleIcon(WORD id) { return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)); }

    static POINT hotSpotOf(HICON icon)
    {
        // GetIconInfo hands out new bitmaps that the caller must delete. A monochrome icon has no
        // colour bitmap, so hbmColor can be null.
        ICONINFO info{};
        GetIconInfo(icon, &info);
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        return POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    }
};

TEST_P(CursorImage, ColourIconKeepsItsPixelsInsideTheMask)
{
    const bool stamp = GetParam();
    HICON icon = sampleIcon(windows_test::sampleIconId);
    ASSERT_EQ(setCursorFromIcon(g_d3dDevice, icon, stamp), S_OK);

    const d3d9_test::Cursor cursor = d3d9_test::cursor(g_d3dDevice);
    ASSERT_TRUE(cursor.set);
    ASSERT_EQ(cursor.width, 32u);
    ASSERT_EQ(cursor.height, 32u);
    EXPECT_EQ(static_cast<LONG>(cursor.hotSpotX), hotSpotOf(icon).x);
    EXPECT_EQ(static_cast<LONG>(cursor.hotSpotY), hotSpotOf(icon).y);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // A masked-out pixel is 0 in all channels, alpha included; the others get full alpha.
            // The stamp is applied after the mask, so it also shows on transparent pixels.
            const DWORD inside =
                windows_test::sampleIconTransparent(x, y) ? 0 : windows_test::sampleIconPixel(x, y) | 0xFF000000;
            ASSERT_EQ(cursor.pixels[static_cast<std::size_t>(y * 32 + x)], withStamp(inside, x, y, stamp))
                << "pixel " << x << ", " << y;
        }
    }
}

TEST_P(CursorImage, MonochromeIconIsHalfItsMaskHeight)
{
    const bool stamp = GetParam();
    // A monochrome icon stacks its AND mask and XOR mask in one bitmap, so a mask 64 rows high
    // must give a cursor of 32 rows.
    ASSERT_EQ(setCursorFromIcon(g_d3dDevice, sampleIcon(windows_test::sampleMonochromeIconId), stamp), S_OK);

    const d3d9_test::Cursor cursor = d3d9_test::cursor(g_d3dDevice);
    ASSERT_EQ(cursor.width, 32u);
    ASSERT_EQ(cursor.height, 32u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The left half is transparent; the right half is a checker of black and white.
            const DWORD xorPixel = (x / 4 + y / 4) % 2 ? 0x00FFFFFF : 0;
            // At y = 0, x = 16 gives 4 + 0, which is even, so opaque black; x = 20 gives 5, which
            // is odd, so opaque white.
            const DWORD inside = x < 16 ? 0 : xorPixel | 0xFF000000;
            ASSERT_EQ(cursor.pixels[static_cast<std::size_t>(y * 32 + x)], withStamp(inside, x, y, stamp))
                << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stamp, CursorImage, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "stamped" : "plain"; });

// A suite of its own for tests that run once. They must not call GetParam, which has a value only
// in parameterized tests.
class UpdateCursor : public CursorImage {};

TEST_F(UpdateCursor, TakesTheClassCursorStampedAndFreesThePointerInAWindow)
{
    // The pointer is first confined to 10 x 10, so that the clip reaching the screen's full width
    // at the end proves it was released.
    RECT small{0, 0, 10, 10};
    ClipCursor(&small);
    app->updateCursor();

    const d3d9_test::Cursor cursor = d3d9_test::cursor(g_d3dDevice);
    ASSERT_TRUE(cursor.set);
    EXPECT_EQ(cursor.width, 32u);
    EXPECT_EQ(cursor.height, 32u);
    // The stamp's first row begins with two set pixels.
    EXPECT_EQ(cursor.pixels[0] & 0xFF808080, 0xFF808080);
    RECT clip{};
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(UpdateCursor, FailsWithoutAnIcon)
{
    // A null icon must fail before the device gets a cursor, which the next check confirms.
    EXPECT_EQ(setCursorFromIcon(g_d3dDevice, nullptr, true), E_FAIL);
    EXPECT_FALSE(d3d9_test::cursor(g_d3dDevice).set);
}

TEST_F(UpdateCursor, SurfaceFailureIsReturned)
{
    // An error code other than E_FAIL is used, so the test sees that the surface's own failure
    // comes back unchanged.
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::CreateOffscreenPlainSurface, E_OUTOFMEMORY);
    EXPECT_EQ(setCursorFromIcon(g_d3dDevice, sampleIcon(windows_test::sampleIconId), false), E_OUTOFMEMORY);
}

} // namespace
