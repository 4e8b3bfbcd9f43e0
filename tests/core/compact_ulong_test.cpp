/*
 * Pins down the byte format of variable-length 32-bit numbers and of strings stored behind such a
 * length. One table of values drives storing, unbounded loading and bounded loading, so the three
 * have to agree. Both loaders return the position after what they read, which lets calls be
 * chained; the bounded one returns null for input it refuses.
 */
#include "core/compact_ulong.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A byte carries seven bits, lowest group first, and its top bit says that another byte follows.
// 300 is 2 * 128 + 44, so it is stored as 0xAC (44 with the top bit set) and then 0x02.
struct Encoding {
    std::uint32_t value;
    Bytes bytes;
};

// Both sides of every length boundary, and the worked examples of the format.
const Encoding encodings[] = {
    {0, {0x00}},
    {1, {0x01}},
    {127, {0x7F}},
    {128, {0x80, 0x01}},
    {300, {0xAC, 0x02}},
    {16383, {0xFF, 0x7F}},
    {16384, {0x80, 0x80, 0x01}},
    {2097151, {0xFF, 0xFF, 0x7F}},
    {2097152, {0x80, 0x80, 0x80, 0x01}},
    {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
    {268435456, {0x80, 0x80, 0x80, 0x80, 0x01}},
    {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
};

TEST(CompactULong, EncodesEveryLengthBoundaryByteForByte)
{
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.value);
        QEL::CompactULong number(e.value);
        EXPECT_EQ(number.storeSize(), e.bytes.size());

        std::array<std::uint8_t, 8> buffer{};
        // The longest encoding has five bytes, so the eight-byte buffer has an untouched 0xEE
        // after each of them to compare with.
        buffer.fill(0xEE);
        const std::uint8_t* end = number.store(buffer.data());
        EXPECT_EQ(Bytes(buffer.cbegin(), buffer.cbegin() + (end - buffer.data())), e.bytes);
        EXPECT_EQ(buffer[e.bytes.size()], 0xEE) << "wrote past its length";

        // Starts from a nonzero value to show that loading replaces it instead of adding bits to
        // it.
        QEL::CompactULong loaded(12345);
        EXPECT_EQ(loaded.load(e.bytes.data()), e.bytes.data() + e.bytes.size());
        EXPECT_EQ(loaded.value, e.value);

        std::uint32_t bounded = 0;
        EXPECT_EQ(QEL::loadCompact(e.bytes.data(), e.bytes.data() + e.bytes.size(), bounded),
                  e.bytes.data() + e.bytes.size());
        EXPECT_EQ(bounded, e.value);
    }
}

TEST(CompactULong, ConsecutiveValuesReadOneAfterTheOther)
{
    const Bytes bytes = {0x7F, 0x80, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    const std::uint32_t expected[] = {127, 128, 0, 0xFFFFFFFFu};
    const std::uint8_t* p = bytes.data();
    for (std::uint32_t value : expected) {
        QEL::CompactULong number;
        p = number.load(p);
        EXPECT_EQ(number.value, value);
    }
    // The four values take 1, 2, 1 and 5 bytes, so the last load must end exactly at byte nine.
    EXPECT_EQ(p, bytes.data() + bytes.size());
}

TEST(CompactULong, BoundedLoadRefusesTruncatedAndMalformedInput)
{
    // Four bytes supply 28 bits, which leaves four for the fifth: 0x0F is its largest valid value,
    // and 0x10 would set bit 32.
    const struct {
        const char* what;
        Bytes bytes;
    } bad[] = {
        {"empty", {}},
        {"ends after a continuation byte", {0x80}},
        {"four continuation bytes then the end", {0x80, 0x80, 0x80, 0x80}},
        {"a sixth byte", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"bits above 32 in the fifth byte", {0xFF, 0xFF, 0xFF, 0xFF, 0x10}},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        std::uint32_t value = 0;
        EXPECT_EQ(QEL::loadCompact(c.bytes.data(), c.bytes.data() + c.bytes.size(), value), nullptr);
    }
}

TEST(CompactULong, UnboundedLoadNeverReadsMoreThanFiveBytes)
{
    // The continuation bit is set in all six bytes, yet the load stops after the fifth and drops
    // the bits that do not fit in 32.
    const Bytes run(6, 0xFF);
    QEL::CompactULong number;
    EXPECT_EQ(number.load(run.data()), run.data() + QEL::CompactULong::maxBytes);
    EXPECT_EQ(number.value, 0xFFFFFFFFu);
}

TEST(CompactString, StoresLengthThenText)
{
    const struct {
        std::string text;
        Bytes head;
    } cases[] = {
        {"", {0x00}},
        {"abc", {0x03, 'a', 'b', 'c'}},
        {std::string(128, 'q'), {0x80, 0x01, 'q'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        const std::size_t lengthBytes = QEL::CompactULong(static_cast<std::uint32_t>(c.text.size())).storeSize();
        // One byte beyond the stored string serves as a guard. For 128 characters the length takes
        // two bytes, so the buffer has 2 + 128 + 1.
        Bytes buffer(lengthBytes + c.text.size() + 1, 0xEE);
        std::uint8_t* end = QEL::storeString(buffer.data(), c.text);
        ASSERT_EQ(end, buffer.data() + lengthBytes + c.text.size());
        // For the long text this compares only the length and the first character; the loads below
        // check the rest.
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(c.head.size())), c.head);
        EXPECT_EQ(buffer.back(), 0xEE);

        // Old contents show that loading replaces the string and does not append to it.
        std::string loaded = "old";
        EXPECT_EQ(QEL::loadString(buffer.data(), loaded), end);
        EXPECT_EQ(loaded, c.text);
        loaded = "old";
        EXPECT_EQ(QEL::loadString(buffer.data(), end, loaded), end);
        EXPECT_EQ(loaded, c.text);
    }
}

TEST(CompactString, TextAfterANulByteIsStoredAsZeros)
{
    // The explicit length keeps the text after the embedded NUL, which a plain literal would lose.
    const std::string text("ab\0cd", 5);
    Bytes buffer(6, 0xEE);
    QEL::storeString(buffer.data(), text);
    // The stored length remains 5, but 'c' and 'd' become zeros, so the loaded string has the same
    // size and different contents.
    EXPECT_EQ(buffer, (Bytes{0x05, 'a', 'b', 0, 0, 0}));

    std::string loaded;
    QEL::loadString(buffer.data(), loaded);
    EXPECT_EQ(loaded, std::string("ab\0\0\0", 5));
}

TEST(CompactString, BoundedLoadRefusesATextThatReachesPastTheEnd)
{
    const Bytes truncated = {0x04, 'a', 'b', 'c'};
    std::string loaded = "kept";
    // The length promises four characters and three follow. The target string must survive the
    // refusal unchanged.
    EXPECT_EQ(QEL::loadString(truncated.data(), truncated.data() + truncated.size(), loaded), nullptr);
    EXPECT_EQ(loaded, "kept");

    // The length reads as 0xFFFFFFFF with a single byte left, so the bounds check must also hold
    // for the largest possible length.
    const Bytes hugeLength = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'};
    EXPECT_EQ(QEL::loadString(hugeLength.data(), hugeLength.data() + hugeLength.size(), loaded), nullptr);
}

} // namespace
