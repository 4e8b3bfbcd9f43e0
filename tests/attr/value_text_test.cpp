/*
 * Checks the text form of attribute values in both directions. Most cases go through one round:
 * text is read into a new attribute and written again, which shows what the reader accepts and how
 * the writer normalises it. Helpers that only write or only read cover values which such a round
 * cannot show, such as infinities, single code units and raw bytes. Reading does not report
 * errors: bad text gives a default or the part that was understood. The last tests look at what
 * happens to a chunk or object that is replaced by a read.
 */
#include "attr_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

namespace {

using namespace Attr;
using attr_test::setValue;
using attr_test::valueOf;

// The text an attribute of the type writes after reading `text`.
std::string rewritten(int type, const std::string& text)
{
    const AttributePtr attribute = createAttribute(type, "v");
    attribute->fromString(text);
    // toString(out) must replace what the string held; if it appended, "stale" would remain in
    // front.
    std::string viaOut = "stale";
    attribute->toString(viaOut);
    EXPECT_EQ(viaOut, attribute->toString());
    return viaOut;
}

// Sets the value directly, so the writer is tested without relying on the reader.
template <int N>
std::string written(ValuePass<N> value)
{
    const AttributePtr attribute = createAttribute(N, "v");
    setValue<N>(attribute, value);
    return attribute->toString();
}

// The counterpart of written(): returns the parsed value itself, before any writing could hide a
// difference.
template <int N>
ValueOf<N> read(const char* text)
{
    const AttributePtr attribute = createAttribute(N, "v");
    attribute->fromString(text);
    return valueOf<N>(attribute);
}

// std::string and not const char*, because one row has a zero byte inside its text.
struct RewriteCase {
    int type;
    std::string text;
    std::string written;
};

class TextRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(TextRewrite, ReadsTheTextAndWritesItsNormalForm)
{
    EXPECT_EQ(rewritten(GetParam().type, GetParam().text), GetParam().written)
        << getTypeNameOf(GetParam().type) << " \"" << GetParam().text << "\"";
}

// Just the exact text "true" gives true. Other case, blanks around it, "1" and "yes" all read as
// false.
INSTANTIATE_TEST_SUITE_P(Boolean, TextRewrite,
    ::testing::Values(RewriteCase{TypeBoolean, "true", "true"}, RewriteCase{TypeBoolean, "TRUE", "false"},
                      RewriteCase{TypeBoolean, "1", "false"}, RewriteCase{TypeBoolean, " true", "false"},
                      RewriteCase{TypeBoolean, "true ", "false"}, RewriteCase{TypeBoolean, "yes", "false"},
                      RewriteCase{TypeBoolean, "", "false"}));

// Leading blanks and a sign are accepted, and reading stops at the first character that is no
// digit: "12abc" gives 12, "abc" gives 0. Values out of range are clamped, so 99999999999 becomes
// 2147483647 and does not wrap round.
INSTANTIATE_TEST_SUITE_P(Integer, TextRewrite,
    ::testing::Values(RewriteCase{TypeInteger, "12abc", "12"}, RewriteCase{TypeInteger, "", "0"},
                      RewriteCase{TypeInteger, "abc", "0"}, RewriteCase{TypeInteger, "  -7", "-7"},
                      RewriteCase{TypeInteger, "+5", "5"}, RewriteCase{TypeInteger, "007", "7"},
                      RewriteCase{TypeInteger, "2147483647", "2147483647"},
                      RewriteCase{TypeInteger, "99999999999", "2147483647"},
                      RewriteCase{TypeInteger, "-2147483648", "-2147483648"},
                      RewriteCase{TypeInteger, "-99999999999", "-2147483648"}));

// A comma counts as the decimal point. "1,000.5" is therefore 1.000, and the second separator ends
// the number, which leaves "1.". An exponent without digits is ignored, so "1e+" is 1. Hexadecimal
// and "inf" are not understood: "0x10" stops after the 0. "2E-2" is 0.02, small enough to be
// written with an exponent.
INSTANTIATE_TEST_SUITE_P(Float, TextRewrite,
    ::testing::Values(RewriteCase{TypeFloat, "2,5", "2.5"}, RewriteCase{TypeFloat, "2,50", "2.5"},
                      RewriteCase{TypeFloat, "3,25", "3.25"}, RewriteCase{TypeFloat, "1,000.5", "1."},
                      RewriteCase{TypeFloat, "  -1.5e3x", "-1500."}, RewriteCase{TypeFloat, ".5", "0.5"},
                      RewriteCase{TypeFloat, "+4.", "4."}, RewriteCase{TypeFloat, "1e", "1."},
                      RewriteCase{TypeFloat, "1e+", "1."}, RewriteCase{TypeFloat, "2E-2", "2.e-002"},
                      RewriteCase{TypeFloat, "0x10", "0."}, RewriteCase{TypeFloat, "inf", "0."},
                      RewriteCase{TypeFloat, "-", "0."}, RewriteCase{TypeFloat, "", "0."},
                      RewriteCase{TypeFloat, "1.e+009", "1.e+009"}));

// Strings pass through byte for byte, without escaping or trimming. The explicit length 3 keeps
// the zero byte, at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(String, TextRewrite,
    ::testing::Values(RewriteCase{TypeString, "", ""}, RewriteCase{TypeString, " a<&\"\xE9\n ", " a<&\"\xE9\n "},
                      RewriteCase{TypeString, std::string("a\0b", 3), std::string("a\0b", 3)}));

// Wide text is base64 of UTF-16 code units, low byte first.
INSTANTIATE_TEST_SUITE_P(WideString, TextRewrite,
    ::testing::Values(RewriteCase{TypeWideString, "QQBiAA==", "QQBiAA=="}, RewriteCase{TypeWideString, "", ""},
                      RewriteCase{TypeWideString, " QQ\nBi AA== ", "QQBiAA=="},
                      // A zero unit ends the text.
                      RewriteCase{TypeWideString, "QQAAAGIA", "QQA="},
                      // An odd last byte forms a unit with a zero high byte.
                      RewriteCase{TypeWideString, "QQBi", "QQBiAA=="},
                      // Text that breaks off keeps the units decoded before.
                      RewriteCase{TypeWideString, "QQBiAA", "QQBiAA=="}));

// Blanks and line ends are skipped, and text after the closing "=" is ignored. Unlike wide text, a
// binary value that breaks off keeps nothing: "QQ" lacks its padding and gives an empty chunk.
INSTANTIATE_TEST_SUITE_P(Binary, TextRewrite,
    ::testing::Values(RewriteCase{TypeBinary, "YWJj", "YWJj"}, RewriteCase{TypeBinary, "", ""},
                      RewriteCase{TypeBinary, "YW Jj\n", "YWJj"}, RewriteCase{TypeBinary, "QUI=", "QUI="},
                      RewriteCase{TypeBinary, "QUJD=garbage", "QUJD"},
                      // Malformed text gives an empty chunk.
                      RewriteCase{TypeBinary, "Q===", ""}, RewriteCase{TypeBinary, "QQ", ""}));

// An object has no text form of its own; the writer puts a fixed placeholder whatever was read.
INSTANTIATE_TEST_SUITE_P(Object, TextRewrite, ::testing::Values(RewriteCase{TypeObject, "anything", "{...}"}));

struct FloatCase {
    double value;
    const char* text;
};

class FloatText : public ::testing::TestWithParam<FloatCase> {};

// Trailing zeros are dropped but the point stays, so 1.0 is "1.". With nine digits before the
// point there is no room for a fraction and the point goes too: "123456789".
TEST_P(FloatText, WritesNineSignificantDigitsInTheRunTimeForm)
{
    EXPECT_EQ(written<TypeFloat>(GetParam().value), GetParam().text);
}

// Plain notation covers zero and sizes from 0.1 to below 1e9; outside that an exponent of at least
// three digits is written, as in "5.e-002". For the rows at the edge: 999999999.6 starts below 1e9
// and stays plain although it rounds to 1000000000, while 0.0999999999996 starts below 0.1 and
// gets an exponent although it rounds to 0.1.
INSTANTIATE_TEST_SUITE_P(Values, FloatText,
    ::testing::Values(FloatCase{1.0, "1."}, FloatCase{0.0, "0."}, FloatCase{0.5, "0.5"}, FloatCase{-2.25, "-2.25"},
                      FloatCase{123.456, "123.456"}, FloatCase{123456789.0, "123456789"},
                      FloatCase{1000000000.0, "1.e+009"}, FloatCase{1234567890.0, "1.23456789e+009"},
                      FloatCase{0.05, "5.e-002"}, FloatCase{0.1, "0.1"}, FloatCase{0.3, "0.3"},
                      FloatCase{0.123456789123, "0.123456789"}, FloatCase{12345678.9, "12345678.9"},
                      FloatCase{9.9999999996, "10."}, FloatCase{-1e20, "-1.e+020"}, FloatCase{1e-10, "1.e-010"},
                      FloatCase{1.5e-300, "1.5e-300"}, FloatCase{1e100, "1.e+100"},
                      // The notation follows the exponent before rounding.
                      FloatCase{123456789.4, "123456789"}, FloatCase{999999999.6, "1000000000"},
                      FloatCase{99999999.996, "100000000."}, FloatCase{0.0999999999996, "1.e-001"},
                      FloatCase{-0.0999999999996, "-1.e-001"}, FloatCase{0.0999999996, "9.99999996e-002"}));

// These texts are for output only: the reader takes "inf" as 0, so an infinity does not survive
// being written and read.
TEST(ValueText, FloatTextOfNonFiniteValues)
{
    EXPECT_EQ(written<TypeFloat>(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(written<TypeFloat>(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(written<TypeFloat>(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(ValueText, FloatReadsBackWhatItWrites)
{
    // Compares texts and not doubles, since nine digits cannot carry the full precision of a
    // double. What must hold is that a second round changes nothing.
    for (double value : {0.1, -2.25, 1234567890.0, 5e-7, 3.14159265})
        EXPECT_EQ(rewritten(TypeFloat, written<TypeFloat>(value)), written<TypeFloat>(value));
    EXPECT_DOUBLE_EQ(read<TypeFloat>("2,5"), 2.5);
}

TEST(ValueText, IntegerAndBooleanWrite)
{
    EXPECT_EQ(written<TypeInteger>(0), "0");
    EXPECT_EQ(written<TypeInteger>(-7), "-7");
    // INT_MIN has no positive counterpart in int, so a writer that negates first and then prints
    // digits would overflow here.
    EXPECT_EQ(written<TypeInteger>(INT_MIN), "-2147483648");
    EXPECT_EQ(written<TypeInteger>(INT_MAX), "2147483647");
    EXPECT_EQ(written<TypeBoolean>(true), "true");
    EXPECT_EQ(written<TypeBoolean>(false), "false");
}

TEST(ValueText, WideStringCodeUnits)
{
    EXPECT_EQ(written<TypeWideString>(u"Ab"), "QQBiAA==");
    EXPECT_EQ(written<TypeWideString>(u""), "");
    // One unit, 0x00E9, written as the bytes E9 00.
    EXPECT_EQ(written<TypeWideString>(u"\u00e9"), "6QA=");
    // A character beyond 16 bits takes two units, D83D and DE00, so the bytes are 3D D8 00 DE.
    EXPECT_EQ(written<TypeWideString>(u"\U0001F600"), "PdgA3g==");
    EXPECT_EQ(read<TypeWideString>("6QA="), u"\u00e9");
    EXPECT_EQ(read<TypeWideString>("PdgA3g=="), u"\U0001F600");
    // The text is cut while reading: the value itself ends at the zero unit, not just its written
    // form.
    EXPECT_EQ(read<TypeWideString>("QQAAAGIA"), u"A");
}

// The chunk must not be null. Its data pointer is used only if there are bytes, so an empty chunk
// may have any pointer there.
std::vector<unsigned char> bytesOf(const SharedPtr<QEL::DataChunk>& chunk)
{
    return chunk->size ? std::vector<unsigned char>(chunk->data, chunk->data + chunk->size)
                       : std::vector<unsigned char>();
}

TEST(ValueText, BinaryBytes)
{
    const unsigned char abc[] = {0x61, 0x62, 0x63};
    const unsigned char zeroAndFull[] = {0x00, 0xFF};
    EXPECT_EQ(written<TypeBinary>(makeSharedPtr(new QEL::DataChunk(abc, 3, true))), "YWJj");
    EXPECT_EQ(written<TypeBinary>(makeSharedPtr(new QEL::DataChunk(zeroAndFull, 2, true))), "AP8=");
    EXPECT_EQ(written<TypeBinary>(makeSharedPtr(new QEL::DataChunk(0))), "");
    // A null chunk is written like an empty one, so the two cannot be told apart in the text.
    EXPECT_EQ(written<TypeBinary>(SharedPtr<QEL::DataChunk>()), "");

    const SharedPtr<QEL::DataChunk> decoded = read<TypeBinary>("YWJj");
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->owner);
    EXPECT_EQ(bytesOf(decoded), std::vector<unsigned char>(abc, abc + 3));

    const SharedPtr<QEL::DataChunk> empty = read<TypeBinary>("");
    // Reading never leaves the pointer null: empty text gives a chunk of size 0.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size, 0u);
}

// Reading gives the attribute a new chunk; other holders of the old one keep it.
TEST(ValueText, BinaryReadReplacesTheChunk)
{
    const AttributePtr attribute = createAttribute(TypeBinary, "v");
    attribute->fromString("YWJj");
    // A second owner of the first chunk. It keeps the old bytes alive through the next read, which
    // must not overwrite them in place.
    const SharedPtr<QEL::DataChunk> before = valueOf<TypeBinary>(attribute);
    attribute->fromString("AP8=");
    EXPECT_NE(valueOf<TypeBinary>(attribute), before);
    EXPECT_EQ(bytesOf(before), (std::vector<unsigned char>{0x61, 0x62, 0x63}));
    EXPECT_EQ(bytesOf(valueOf<TypeBinary>(attribute)), (std::vector<unsigned char>{0x00, 0xFF}));
}

// Objects cannot be restored from text. Even the "{...}" that toString() produces just discards
// the children when it is read back.
TEST(ValueText, ObjectReadDropsTheObjectAndItsChildren)
{
    const AttributePtr object = createAttribute(TypeObject, "o");
    const ObjectRef children(object);
    children.create(TypeInteger, "n");
    const AttributePtr kept = children.create(TypeInteger, "k");

    object->fromString("{...}");
    EXPECT_FALSE(object->getObject());
    EXPECT_EQ(object->toString(), "{...}");
    // The view was made before the read, yet it must notice the loss: it has to go by the
    // attribute's present object and not by one remembered from its construction.
    EXPECT_FALSE(children.find("k"));
    // The map has released its share, so the test's own pointer is the last owner of the child.
    EXPECT_EQ(kept.useCount(), 1);
}

} // namespace
