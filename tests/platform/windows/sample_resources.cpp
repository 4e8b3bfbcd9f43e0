/*
 * Builds a fixed set of resources in memory and registers them for tests to look up. The dialog is
 * a plain template structure, while the bitmap and icons are drawn by small pixel functions that
 * makeBmp and makeIco turn into file bytes. registerSampleResources() ties these together and does
 * its work once per process. The pixel functions are pure, so a test can call the icon's again to
 * work out what a drawn image should hold.
 */
#include "tests/platform/windows/sample_resources.h"

#include "platform/windows/resource_builder.h"
#include "platform/windows/styles.h"
#include "tests/platform/windows/image_files.h"

#include <array>

namespace windows_test {

namespace {

using winsys::DialogItem;
using winsys::TemplateName;

DialogItem item(int id, WORD classOrdinal, TemplateName title, DWORD style, std::int16_t x, std::int16_t y,
                std::int16_t cx, std::int16_t cy)
{
    DialogItem control;
    control.id = id;
    control.windowClass.ordinal = classOrdinal;
    control.title = std::move(title);
    control.style = style;
    control.x = x;
    control.y = y;
    control.cx = cx;
    control.cy = cy;
    return control;
}

// Ordinal 0 goes with a title given as text; the picture control does the reverse, with empty text
// and the bitmap's id as its ordinal.
TemplateName text(std::u16string value)
{
    return {std::move(value), 0};
}

} // namespace

winsys::DialogTemplate sampleDialogTemplate()
{
    using winsys::buttonClassOrdinal;
    using winsys::listBoxClassOrdinal;
    using winsys::staticClassOrdinal;
    winsys::DialogTemplate dialog;
    dialog.style = 0x90C800C8;
    dialog.exStyle = 0x00040000;
    dialog.cx = 241;
    dialog.cy = 220;
    dialog.title = u"Quorthal";
    dialog.pointSize = 8;
    dialog.charSet = 1;
    dialog.typeface = u"MS Shell Dlg";
    dialog.items = {
        item(1, buttonClassOrdinal, text(u"OK"), 0x50010001, 184, 197, 50, 16),
        item(2, buttonClassOrdinal, text(u"Cancel"), 0x50010000, 130, 197, 50, 16),
        item(sampleIntroCheckId, buttonClassOrdinal, text(u"IDS_Intro"), 0x50010003, 101, 112, 127, 10),
        item(-1, buttonClassOrdinal, {}, 0x50000007, 7, 7, 227, 185),
        item(sampleListId, listBoxClassOrdinal, {}, 0x50A10101, 16, 84, 79, 89),
        item(sampleLabelId, staticClassOrdinal, text(u"VideoMode:"), 0x50020000, 16, 73, 48, 8),
        item(sampleCursorCheckId, buttonClassOrdinal, text(u"Check1"), 0x50010003, 101, 84, 128, 10),
        item(sampleSoundCheckId, buttonClassOrdinal, text(u"Check1"), 0x50010003, 101, 98, 128, 10),
        item(samplePictureId, staticClassOrdinal, {{}, sampleBitmapId}, 0x5080080E, 45, 15, 149, 50),
    };
    return dialog;
}

namespace {

// A 222 x 80 banner: a blue-to-teal gradient with a light band across the middle.
std::uint32_t bannerPixel(int x, int y)
{
    // Over x from 0 to 221 blue runs from 160 to 255, and over y from 0 to 79 green runs from 40
    // to 160. Neither leaves its byte, so the parts can be joined with OR.
    auto blue = static_cast<std::uint32_t>(160 + x * 95 / 221);
    auto green = static_cast<std::uint32_t>(40 + y * 120 / 79);
    bool band = y >= 34 && y < 46;
    return band ? 0x00E8E0C0 : (green << 8) | blue | 0x00200000;
}

// Spreads the entries evenly from black to white: 16 entries lie 17 apart, from 0 to 255. At least
// two are needed, since the step divides by entries - 1.
std::vector<std::uint32_t> greyPalette(int entries)
{
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < entries; ++i) {
        auto level = static_cast<std::uint32_t>(i * 255 / (entries - 1));
        palette.push_back(level | (level << 8) | (level << 16));
    }
    return palette;
}

// Makes nine images, each of three sizes at three colour depths. Below 24 bits a pixel function
// returns a palette index, and at 24 bits a colour.
std::vector<std::uint8_t> programIcon()
{
    std::vector<IconImageSpec> images;
    for (int size : {48, 32, 16}) {
        for (int bitCount : {4, 8, 24}) {
            IconImageSpec image;
            image.size = size;
            image.bitCount = bitCount;
            if (bitCount < 24) {
                int entries = 1 << bitCount;
                image.palette = greyPalette(entries);
                // A diagonal ramp that ends on the last palette entry: at size 48 with 16 entries,
                // the far corner gives 94 * 15 / 94 = 15. The captures are copies because the
                // function is called after this iteration has ended.
                image.pixel = [entries, size](int x, int y) {
                    return static_cast<std::uint32_t>((x + y) * (entries - 1) / (2 * size - 2));
                };
            } else {
                // Scales the point to the 32-pixel grid that the sample functions use, so that x =
                // 47 at size 48 becomes 31.
                image.pixel = [size](int x, int y) { return sampleIconPixel(x * 32 / size, y * 32 / size); };
            }
            image.transparent = [size](int x, int y) { return sampleIconTransparent(x * 32 / size, y * 32 / size); };
            images.push_back(std::move(image));
        }
    }
    return makeIco(images);
}

std::vector<std::uint8_t> monochromeIcon()
{
    IconImageSpec image;
    image.size = 32;
    image.bitCount = 1;
    image.palette = {0x00000000, 0x00FFFFFF};
    // Palette indexes in a checkerboard of 4-pixel squares, starting with black at the top left.
    image.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x / 4 + y / 4) % 2); };
    image.transparent = [](int x, int) { return x < 16; };
    return makeIco({image});
}

} // namespace

// Expects coordinates from 0 to 31: times 8 they reach 248 at most and stay within their bytes.
std::uint32_t sampleIconPixel(int x, int y)
{
    return static_cast<std::uint32_t>((x * 8) << 16 | (y * 8) << 8 | 0x40);
}

bool sampleIconTransparent(int x, int y)
{
    // A disc: the corners are transparent.
    int dx = 2 * x - 31;
    // Doubling keeps the centre, 15.5, in whole numbers. Pixel (1, 15) gives 29 * 29 + 1 = 842,
    // within 961, and is opaque; (0, 15) gives 962 and is transparent, as is the whole outer edge.
    int dy = 2 * y - 31;
    return dx * dx + dy * dy > 31 * 31;
}

void registerSampleResources()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    winsys::registerDialog(sampleDialogId, sampleLanguage, sampleDialogTemplate());
    static constexpr std::array<std::pair<WORD, std::u16string_view>, 6> strings{{
        {132, u"Video mode:"},
        {133, u"Hardware cursor"},
        {134, u""},
        {135, u""},
        {136, u"Intro movie"},
        {137, u"Hardware sound acceleration"},
    }};
    winsys::registerStrings(sampleLanguage, strings);
    // The size must agree with the ranges bannerPixel() divides by, 221 and 79.
    winsys::registerFile(RT_BITMAP_ID, sampleBitmapId, sampleLanguage, makeBmp(222, 80, 24, bannerPixel));
    winsys::registerFile(RT_GROUP_ICON_ID, sampleIconId, sampleLanguage, programIcon());
    winsys::registerFile(RT_GROUP_ICON_ID, sampleMonochromeIconId, sampleLanguage, monochromeIcon());
}

} // namespace windows_test
