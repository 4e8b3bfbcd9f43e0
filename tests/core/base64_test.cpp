/*
 * Exercises the Base64 encoder and decoder through two helpers that turn their status code and
 * output buffer into an optional. The helpers also check what a failed call must leave alone: the
 * byte after the encoder's capacity and the decoder's length result. The tests then cover known
 * texts, exact buffer sizes, line wrapping, round trips, and which irregular texts decode or are
 * refused.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Encodes into a buffer of `capacity` bytes; the text on success, nothing on failure.
std::optional<std::string> encode(const Bytes& bytes, bool wrap, std::uint32_t capacity = 1000)
{
    // One byte more than the encoder is told about, filled with a character outside the Base64
    // alphabet, so a write past the capacity shows up.
    std::vector<char> buffer(capacity + 1, '#');
    if (QEL::base64Encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()), buffer.data(), capacity, wrap) != 0) {
        EXPECT_EQ(buffer[capacity], '#') << "wrote past the capacity";
        return std::nullopt;
    }
    // Reads up to the NUL, so a missing terminator would show as trailing '#' characters.
    return std::string(buffer.data());
}

std::optional<Bytes> decode(const char* text, std::uint32_t capacity = 1000)
{
    Bytes out(capacity);
    // An arbitrary mark: a failed decode has to leave it as it is.
    std::uint32_t length = 12345;
    if (QEL::base64Decode(text, out.data(), capacity, &length) != 0) {
        EXPECT_EQ(length, 12345u) << "outLength written on failure";
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

TEST(Base64, EncodesKnownTexts)
{
    const struct {
        // A std::string rather than a char pointer, because the last case begins with a zero byte
        // and needs its explicit length.
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"ABCD", "QUJDRA=="},
        {std::string("\x00\xFF\xFE\xFB\xEF", 5), "AP/+++8="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encode(bytesOf(c.bytes), false), c.text);
        EXPECT_EQ(decode(c.text), bytesOf(c.bytes));
    }
}

TEST(Base64, EncodingNeedsRoomForItsNul)
{
    const Bytes abcd = bytesOf("ABCD");
    EXPECT_EQ(encode(abcd, false, 9), "QUJDRA==");
    // Four bytes encode to eight characters, so the NUL makes nine the smallest capacity that
    // works.
    EXPECT_EQ(encode(abcd, false, 8), std::nullopt);
    EXPECT_EQ(encode({}, false, 1), "");
    EXPECT_EQ(encode({}, false, 0), std::nullopt);
    // 57 bytes make one line of 76 characters; the line feeds before and after it and the NUL
    // bring the total to 79.
    EXPECT_EQ(encode(Bytes(57), true, 79).has_value(), true);
    EXPECT_EQ(encode(Bytes(57), true, 78), std::nullopt);
}

TEST(Base64, WrapsLinesOf76Characters)
{
    const struct {
        std::size_t bytes;
        std::vector<std::size_t> lineLengths;
    } cases[] = {
        {0, {}},
        {57, {76}},
        {58, {76, 4}},
        {114, {76, 76}},
        {115, {76, 76, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto text = encode(Bytes(c.bytes, 0x5A), true);
        ASSERT_TRUE(text.has_value());
        // Wrapped text opens with a line feed and ends its lines with one. Empty input still gives
        // both, hence the special "\n\n" below.
        std::string expected = "\n";
        for (std::size_t length : c.lineLengths)
            expected += std::string(length, '?') + "\n";
        std::string shape = *text;
        for (char& ch : shape)
            ch = ch == '\n' ? '\n' : '?';
        EXPECT_EQ(shape, c.bytes == 0 ? "\n\n" : expected);
    }
}

TEST(Base64, WrappedAndPlainTextsDecodeToTheBytes)
{
    // These lengths cover the three possible remainders of a group of three bytes, and wrapped
    // texts of up to four lines.
    for (std::size_t length = 0; length < 200; ++length) {
        Bytes bytes(length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 37 + length);
        for (bool wrap : {false, true}) {
            SCOPED_TRACE(testing::Message() << length << " bytes, wrap " << wrap);
            const auto text = encode(bytes, wrap);
            ASSERT_TRUE(text.has_value());
            // The capacity is exactly the decoded length, so the decoder may not ask for spare
            // room.
            EXPECT_EQ(decode(text->c_str(), static_cast<std::uint32_t>(length)), bytes);
        }
    }
}

TEST(Base64, DecodesLeniently)
{
    // Characters outside the alphabet are skipped and the first '=' ends the text, so "=QUJD"
    // decodes to nothing and a single '=' suffices after "QQ".
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"QU JD", "ABC"},
        {"QUJD\n", "ABC"},
        {"*Q-U\tJ\r\nD*", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QQ=", "A"},
        {"QQ==QUJD", "A"},  // padding ends the text
        {"QUJD=QUJD", "ABC"},
        {"", ""},
        {"  \n", ""},
        {"=QUJD", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode(c.text), bytesOf(c.bytes));
    }
}

TEST(Base64, RefusesTextsThatEndInsideAGroup)
{
    // A group of two or three characters needs a '=' after it. One character carries only six
    // bits, less than a byte, so padding does not rescue "Q===".
    for (const char* text : {"Q", "QQ", "QUJ", "Q===", "Q=AA", "QUJDQ", "QUJD Q U"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decode(text), std::nullopt);
    }
}

TEST(Base64, DecodingStopsAtAFullDestination)
{
    std::uint8_t out[3] = {0, 0, 0x77};
    std::uint32_t length = 99;
    // Bytes are written as they are decoded: 'A' and 'B' are already stored when the third finds
    // no room. The length stays unwritten.
    EXPECT_EQ(QEL::base64Decode("QUJD", out, 2, &length), -1);
    EXPECT_EQ(out[0], 0x41);
    EXPECT_EQ(out[1], 0x42);
    EXPECT_EQ(out[2], 0x77);
    EXPECT_EQ(length, 99u);
    EXPECT_EQ(QEL::base64Decode("QUJD", out, 3, nullptr), 0);
    // A null destination is accepted when nothing is to be written, and the length pointer is
    // optional.
    EXPECT_EQ(QEL::base64Decode("", nullptr, 0, nullptr), 0);
}

} // namespace
