/*
 * Checks the readers of dialog templates, BMP and ICO files, and the conversion between UTF-8 and
 * UTF-16. The inputs are built in memory from known fields or pixel functions, so the expected
 * result never depends on a file on disk. Valid input must come back unchanged, and damaged input
 * must give an empty result rather than a partial one.
 */
#include "platform/windows/dialog_template.h"
#include "platform/windows/image_formats.h"
#include "platform/windows/text.h"
#include "tests/platform/windows/image_files.h"
#include "tests/platform/windows/sample_resources.h"

#include <gtest/gtest.h>

namespace {

using namespace winsys;

DialogTemplate sampleTemplate()
{
    DialogTemplate dialog = windows_test::sampleDialogTemplate();
    // A class by name and a negative position.
    dialog.items[8].windowClass = {u"STATIC", 0};
    dialog.items[8].x = -3;
    return dialog;
}

TEST(DialogTemplateFormat, RoundTripsEveryField)
{
    std::vector<std::uint8_t> bytes = writeDialogTemplate(sampleTemplate());
    std::optional<DialogTemplate> read = parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->style, 0x90C800C8u);
    EXPECT_EQ(read->title, u"Quorthal");
    EXPECT_EQ(read->typeface, u"MS Shell Dlg");
    EXPECT_EQ(read->pointSize, 8);
    ASSERT_EQ(read->items.size(), 9u);
    EXPECT_EQ(read->items[5].title.text, u"VideoMode:");
    EXPECT_EQ(read->items[5].windowClass.ordinal, staticClassOrdinal);
    EXPECT_EQ(read->items[3].id, -1);
    EXPECT_EQ(read->items[8].windowClass.text, u"STATIC");
    EXPECT_EQ(read->items[8].title.ordinal, 143);
    EXPECT_EQ(read->items[8].x, -3);
    // Writing the parsed template again must give the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(writeDialogTemplate(*read), bytes);
}

TEST(DialogTemplateFormat, EveryTruncationIsRefused)
{
    std::vector<std::uint8_t> bytes = writeDialogTemplate(sampleTemplate());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // Each prefix gets a vector of its own, so a read past the cut leaves the allocation
        // instead of quietly finding the rest of the template.
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(parseDialogTemplate(cut.data(), cut.size())) << size;
    }
    bytes[2] = 0;
    EXPECT_FALSE(parseDialogTemplate(bytes.data(), bytes.size()));
}

TEST(ImageFormats, BmpDepthsDecodeToTheSamePixels)
{
    std::vector<std::uint32_t> palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Neighbours differ in both directions, so swapped rows or shifted columns would show. Pixel
    // (3, 2) has index 5 % 4 = 1, red.
    auto index = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 4); };
    auto rgb = [&](int x, int y) { return palette[index(x, y)]; };
    // A width of 5 makes rows need padding to four bytes: 3 to 4 at 4 bits, 5 to 8 at 8 bits and
    // 15 to 16 at 24 bits.
    std::vector<std::uint8_t> files[] = {
        windows_test::makeBmp(5, 3, 4, index, palette),
        windows_test::makeBmp(5, 3, 8, index, palette),
        windows_test::makeBmp(5, 3, 24, rgb),
        windows_test::makeBmp(5, 3, 32, rgb),
    };
    for (const auto& file : files) {
        std::optional<Bitmap> bitmap = decodeBmp(file.data(), file.size());
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->width, 5);
        ASSERT_EQ(bitmap->height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(bitmap->at(x, y), rgb(x, y));
    }
}

TEST(ImageFormats, MalformedImagesGiveNothing)
{
    std::vector<std::uint8_t> bmp = windows_test::makeBmp(4, 4, 24, [](int, int) { return 0u; });
    windows_test::IconImageSpec image;
    image.size = 16;
    image.pixel = [](int, int) { return 0u; };
    image.transparent = [](int, int) { return false; };
    std::vector<std::uint8_t> ico = windows_test::makeIco({image});
    // The headers take 14 + 40 = 54 bytes, so sizes 10 and 40 end inside them; the last size lacks
    // a single byte of pixels.
    for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{40}, bmp.size() - 1})
        EXPECT_FALSE(decodeBmp(bmp.data(), size)) << size;
    for (std::size_t size : {std::size_t{0}, std::size_t{6}, std::size_t{30}, ico.size() - 1})
        EXPECT_TRUE(decodeIco(ico.data(), size).empty()) << size;

    // Overwrites one byte of a valid BMP, counted from the start of the file. Offset 21 is the top
    // byte of the four-byte width at 18, so 0x80 there sets its sign.
    struct Corruption {
        std::size_t offset;
        std::uint8_t value;
    };
    // Bit depth 3, a compression, zero planes, a negative width.
    for (Corruption c : {Corruption{28, 3}, Corruption{30, 1}, Corruption{26, 0}, Corruption{21, 0x80}}) {
        std::vector<std::uint8_t> bad = bmp;
        bad[c.offset] = c.value;
        EXPECT_FALSE(decodeBmp(bad.data(), bad.size())) << c.offset;
    }
    std::vector<std::uint8_t> badIco = ico;
    badIco[18] = 0xFF; // the image offset points far outside the file
    EXPECT_TRUE(decodeIco(badIco.data(), badIco.size()).empty());
}

TEST(TextConversion, Utf8AndUtf16)
{
    // The four UTF-8 bytes of U+1F600 correspond to two UTF-16 units, the surrogates D83D and
    // DE00.
    EXPECT_EQ(widen("Größe \xF0\x9F\x98\x80"), u"Größe \U0001F600");
    EXPECT_EQ(narrow(u"Größe \U0001F600"), "Größe \xF0\x9F\x98\x80");
    // Malformed text is not passed on altered.
    EXPECT_EQ(widen("a\xC3"), u"");
    // A high surrogate without its partner has no UTF-8 form. The whole result is empty, just as
    // the valid "a" above is dropped along with the broken sequence.
    EXPECT_EQ(narrow(std::u16string(1, u'\xD800')), "");
}

} // namespace
