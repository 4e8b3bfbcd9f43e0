// The window system's case fold, by which typed characters match list lines and mnemonics.

#include "platform/windows/text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(TextTest, FoldCaseIsUnicodesSimpleCaseFold)
{
    const struct {
        char16_t character;
        char16_t folded;
    } cases[] = {
        {u'A', u'a'},
        {u'z', u'z'},
        {u'@', u'@'},
        {u'[', u'['},
        {u'7', u'7'},
        {u'Ö', u'ö'},
        {u'ö', u'ö'},
        {u'Ÿ', u'ÿ'},
        {u'ÿ', u'ÿ'},
        {u'Д', u'д'},
        {u'Σ', u'σ'},
        // The final sigma, the long s and the micro sign fold with the letters they are forms of.
        {u'ς', u'σ'},
        {u'ſ', u's'},
        {u'µ', u'μ'},
        {u'ẞ', u'ß'},
        {u'ß', u'ß'},
        // The Kelvin sign is a K.
        {u'\u212A', u'k'},
        {u'Ａ', u'ａ'},
        // The dotted capital I and the dotless small i pair with i and I in Turkic languages only.
        {u'İ', u'İ'},
        {u'ı', u'ı'},
        // Cherokee folds to its capitals.
        {u'\u13A0', u'\u13A0'},
        {u'\uAB70', u'\u13A0'},
        {u'\u13F8', u'\u13F0'},
        // A surrogate is no character.
        {u'\xD801', u'\xD801'},
        {u'\xDC00', u'\xDC00'},
    };
    for (const auto& c : cases) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c.character));
        SCOPED_TRACE(name);
        EXPECT_EQ(static_cast<unsigned>(winsys::foldCase(c.character)), static_cast<unsigned>(c.folded));
    }
}

} // namespace
