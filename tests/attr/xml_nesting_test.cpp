/*
 * Checks an estimate of XML nesting depth taken straight from the text, and the depth limit of the
 * attribute parser. The table asks whether a text nests deeper than two levels; the limit test
 * generates documents of a chosen depth and looks only at whether parsing gives a result.
 */
#include "attr/xml_nesting.h"

#include "attr/attribute_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NestingCase {
    const char* text;
    bool deeperThanTwo;
};

class Nesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(Nesting, CountsNoLessThanTheRealDepth)
{
    // The estimate may err towards true: the two declaration cases open only <a>, yet expect true.
    // An element closed by "/>" adds no lasting level, so <a><b><c /></b></a> stays at two.
    EXPECT_EQ(Attr::nestsDeeperThan(GetParam().text, 2), GetParam().deeperThanTwo) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, Nesting,
    ::testing::Values(
        NestingCase{"", false},
        NestingCase{"<?xml version=\"1.0\" standalone=\"yes\" ?><a><b /><b></b></a>", false},
        NestingCase{"<a><b><c>", true},
        NestingCase{"<a><b><c /></b></a>", false},
        // End tags and "/>" inside quoted values, comments and CDATA close nothing.
        NestingCase{"<a><b x=\"</b></a>\" y='/>'><c>", true},
        NestingCase{"<a><!-- </a></a> --><b><![CDATA[</b></a>]]><c>", true},
        // Stray end tags give no credit.
        NestingCase{"</a></a></a><a><b><c>", true},
        // A declaration value that reaches past the first '>' leaves the end uncertain.
        NestingCase{"<?xml version=\"a></b></a>\" ?><a>", true},
        NestingCase{"<?xml x\" version=\"a> <b c=\" ?><a>", true},
        NestingCase{"<!DOCTYPE a></a></a><a><b><c>", true}));

std::string nested(int levels)
{
    // The root counts as a level too: nested(255) is 256 elements deep and still parses,
    // nested(256) is 257 deep and does not.
    std::string text = "<root>";
    for (int i = 0; i < levels; ++i)
        text += "<object name=\"a\">";
    for (int i = 0; i < levels; ++i)
        text += "</object>";
    return text + "</root>";
}

TEST(NestingLimit, DeepDocumentsGiveNoTreeInsteadOfExhaustingTheStack)
{
    EXPECT_TRUE(Attr::parseAttributes(nested(255).c_str()));
    EXPECT_FALSE(Attr::parseAttributes(nested(256).c_str()));
    EXPECT_FALSE(Attr::parseAttributes(nested(200000).c_str()));
}

} // namespace
