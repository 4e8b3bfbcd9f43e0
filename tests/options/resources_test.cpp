/*
 * Compares the resources built into the running program with fixed expected contents. One helper
 * finds a resource by type, id and language and returns its raw bytes, which a test decodes with a
 * winsys function or reads directly. The string test asks LoadStringW instead. The tests share no
 * state.
 */
#include "options/resources/options_resources.h"

#include "platform/windows/dialog_template.h"
#include "platform/windows/image_formats.h"
#include "platform/windows/resource_table.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// The span points straight at the resource's memory, so nothing is copied and the caller frees
// nothing. A missing resource is recorded as a failure and gives an empty span, so the caller goes
// on with a null pointer and size 0.
std::span<const std::uint8_t> resource(WORD type, WORD id)
{
    HRSRC found = FindResourceExA(nullptr, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), optionsLanguage);
    EXPECT_NE(found, nullptr) << "type " << type << " id " << id;
    if (!found)
        return {};
    return {static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found))),
            SizeofResource(nullptr, found)};
}

TEST(OptionsResources, DialogTemplateIsTheOptionsDialog)
{
    auto bytes = resource(RT_DIALOG_ID, optionsDialogId);
    auto dialog = winsys::parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, 0x90C800C8u);
    EXPECT_EQ(dialog->exStyle, 0x00040000u);
    EXPECT_EQ((std::vector<int>{dialog->x, dialog->y, dialog->cx, dialog->cy}), (std::vector<int>{0, 0, 241, 220}));
    EXPECT_FALSE(dialog->menu.isOrdinal());
    EXPECT_TRUE(dialog->menu.text.empty());
    EXPECT_TRUE(dialog->windowClass.text.empty() && !dialog->windowClass.isOrdinal());
    EXPECT_EQ(dialog->title, u"Quorthal");
    EXPECT_EQ(dialog->typeface, u"MS Shell Dlg");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->weight, 0);
    EXPECT_EQ(dialog->italic, 0);
    EXPECT_EQ(dialog->charSet, 1);

    // Rows stand in the template's own order, because the loop pairs them with the items by index.
    // A title is either text or an ordinal: the last row has empty text and image 143, and the
    // others expect ordinal 0.
    const struct {
        int id;
        WORD classOrdinal;
        std::u16string text;
        WORD imageId;
        DWORD style;
        std::int16_t x, y, cx, cy;
    } expected[] = {
        {1, 0x80, u"OK", 0, 0x50010001, 184, 197, 50, 16},
        {2, 0x80, u"Cancel", 0, 0x50010000, 130, 197, 50, 16},
        {1008, 0x80, u"IDS_Intro", 0, 0x50010003, 101, 112, 127, 10},
        {-1, 0x80, u"", 0, 0x50000007, 7, 7, 227, 185},
        {1005, 0x83, u"", 0, 0x50A10101, 16, 84, 79, 89},
        {1006, 0x82, u"VideoMode:", 0, 0x50020000, 16, 73, 48, 8},
        {1007, 0x80, u"Check1", 0, 0x50010003, 101, 84, 128, 10},
        {1009, 0x80, u"Check1", 0, 0x50010003, 101, 98, 128, 10},
        {1011, 0x82, u"", 143, 0x5080080E, 45, 15, 149, 50},
    };
    // A different count must end the test here, or the loop could index past the last item.
    ASSERT_EQ(dialog->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& item = dialog->items[i];
        const auto& want = expected[i];
        SCOPED_TRACE(want.id);
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.windowClass.ordinal, want.classOrdinal);
        EXPECT_EQ(item.title.text, want.text);
        EXPECT_EQ(item.title.ordinal, want.imageId);
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ((std::vector<std::int16_t>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<std::int16_t>{want.x, want.y, want.cx, want.cy}));
    }
}

TEST(OptionsResources, StringTable)
{
    const std::pair<UINT, std::u16string> expected[] = {
        {132, u"Video mode:"}, {133, u"Hardware cursor"}, {134, u""},
        {135, u""},            {136, u"Intro movie"},     {137, u"Hardware sound acceleration"},
    };
    for (const auto& [id, text] : expected) {
        const WCHAR* inPlace = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the string itself in inPlace
        // and returns its length. That text need not end in a null, so the length bounds the copy.
        // Length 0 gives the empty text expected for ids 134 and 135.
        int length = LoadStringW(nullptr, id, reinterpret_cast<LPWSTR>(&inPlace), 0);
        EXPECT_EQ(std::u16string(inPlace ? inPlace : u"", static_cast<std::size_t>(length)), text) << id;
    }
}

TEST(OptionsResources, BannerIsAnUncompressed24BitBitmapOf222By80)
{
    auto bytes = resource(RT_BITMAP_ID, optionsBannerBitmapId);
    auto banner = winsys::decodeBmp(bytes.data(), bytes.size());
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width, 222);
    EXPECT_EQ(banner->height, 80);
    // The file's own header: 24 bits per pixel, no compression.
    ASSERT_GE(bytes.size(), 34u);
    // The fields are little-endian: bytes 24 and 0 give 24 | 0 << 8 = 24. The last index read is
    // 33, hence the minimum of 34 bytes.
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);
    EXPECT_EQ(bytes[30] | bytes[31] << 8 | bytes[32] << 16 | bytes[33] << 24, 0);
}

TEST(OptionsResources, IconHoldsThreeSizesInThreeDepths)
{
    auto bytes = resource(RT_GROUP_ICON_ID, optionsIconId);
    std::vector<std::pair<LONG, WORD>> images;
    for (const winsys::Icon& icon : winsys::decodeIco(bytes.data(), bytes.size()))
        images.emplace_back(icon.mask.width, icon.fileBitCount);
    // Comparing whole lists makes a lost, added or reordered image fail.
    EXPECT_EQ(images, (std::vector<std::pair<LONG, WORD>>{
                          {48, 4}, {48, 8}, {48, 24}, {32, 4}, {32, 8}, {32, 24}, {16, 4}, {16, 8}, {16, 24}}));
}

TEST(OptionsResources, ManifestAsksForVersion6OfTheCommonControls)
{
    auto bytes = resource(RT_MANIFEST_ID, 1);
    std::string manifest(bytes.begin(), bytes.end());
    // The match is exact, down to the attribute order and the single space between them.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
}

} // namespace
