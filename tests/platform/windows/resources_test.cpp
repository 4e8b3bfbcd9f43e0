/*
 * Checks resource lookup and string loading against the sample resources, with one extra English
 * string. The suite's setup registers both sets once, and each test then only reads them through
 * the Win32 calls. The order of registration matters, because a search without a language is
 * expected to find the sample's text first.
 */
#include "platform/windows/resource_builder.h"
#include "platform/windows/resources.h"
#include "tests/platform/windows/sample_resources.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace windows_test;

constexpr WORD english = 1033;

class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerSampleResources();
        // String 133 now exists in two languages, with 15 characters in the sample and 20 here, so
        // the length returned shows which was chosen.
        static constexpr std::array<std::pair<WORD, std::u16string_view>, 1> englishStrings{{{133, u"Hardware cursor (en)"}}};
        winsys::registerStrings(english, englishStrings);
    }
};

TEST_F(ResourcesTest, FoundByTypeIdAndLanguage)
{
    struct Case {
        LPCSTR type;
        WORD id;
        WORD language;
        bool found;
    };
    // Type, id and language must all match: 128 is an icon, so asking for it as a bitmap fails.
    // LANG_NEUTRAL accepts the sample's language, but naming English does not fall back to it.
    const Case cases[] = {
        {RT_DIALOG, sampleDialogId, sampleLanguage, true},
        {RT_DIALOG, sampleDialogId, LANG_NEUTRAL, true},
        {RT_DIALOG, sampleDialogId, english, false},
        {RT_BITMAP, sampleBitmapId, sampleLanguage, true},
        {RT_GROUP_ICON, sampleIconId, sampleLanguage, true},
        {RT_BITMAP, sampleIconId, sampleLanguage, false},
        {RT_DIALOG, 999, LANG_NEUTRAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HRSRC resource = FindResourceExA(nullptr, c.type, MAKEINTRESOURCEA(c.id), c.language);
        EXPECT_EQ(resource != nullptr, c.found);
        if (resource) {
            EXPECT_GT(SizeofResource(nullptr, resource), 0u);
        }
    }
    EXPECT_NE(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(sampleBitmapId), RT_BITMAP), nullptr);
    // Only the program holds resources.
    EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(0x77), MAKEINTRESOURCEA(sampleBitmapId), RT_BITMAP), nullptr);
}

TEST_F(ResourcesTest, StringsComeFromTheStringTable)
{
    WCHAR buffer[64];
    EXPECT_EQ(LoadStringW(nullptr, 132, buffer, 64), 11);
    EXPECT_EQ(std::u16string(buffer), u"Video mode:");
    EXPECT_EQ(LoadStringW(nullptr, 137, buffer, 64), 27);
    EXPECT_EQ(std::u16string(buffer), u"Hardware sound acceleration");
    // The first language registered answers a search without a language.
    EXPECT_EQ(LoadStringW(nullptr, 133, buffer, 64), 15);
    EXPECT_EQ(LoadStringW(nullptr, 134, buffer, 64), 0);
    EXPECT_EQ(LoadStringW(nullptr, 200, buffer, 64), 0);
    // Cut to the buffer, always terminated.
    EXPECT_EQ(LoadStringW(nullptr, 132, buffer, 6), 5);
    // A size of 6 counts the terminator, which leaves room for five characters.
    EXPECT_EQ(std::u16string(buffer), u"Video");
    // Size 0 hands out the text in place.
    const WCHAR* inPlace = nullptr;
    // With size 0 the buffer argument is the address of a pointer to fill in. The text need not be
    // terminated there, so the returned length bounds the view.
    EXPECT_EQ(LoadStringW(nullptr, 136, reinterpret_cast<LPWSTR>(&inPlace), 0), 11);
    EXPECT_EQ(std::u16string_view(inPlace, 11), u"Intro movie");
    char narrow[64];
    EXPECT_EQ(LoadStringA(nullptr, 133, narrow, 64), 15);
    EXPECT_STREQ(narrow, "Hardware cursor");
}

} // namespace
