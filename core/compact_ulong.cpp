/*
 * Packs 32-bit numbers into groups of seven bits and builds length-prefixed strings on top of
 * them. Decoding has one core, loadCompact: the unbounded load calls it with a window of maxBytes,
 * and both string readers get their length through it. Each writer and reader returns the position
 * after the field it handled, so calls can be chained along a buffer, while the bounded readers
 * return null on failure.
 */
#include "core/compact_ulong.h"

#include <algorithm>
#include <cstring>

namespace QEL {

namespace {

constexpr std::uint8_t groupBits = 0x7F;
constexpr std::uint8_t moreFollows = 0x80;
// The fifth byte carries bits 28 to 31 only.
constexpr std::uint8_t lastGroupBits = 0x0F;

} // namespace

std::uint8_t* CompactULong::store(std::uint8_t* p) const
{
    std::uint32_t rest = value;
    // 300 is 0x12C: the low group 0x2C goes out as 0xAC with the continuation bit, then the
    // remaining 2 ends the number, giving AC 02.
    while (rest >= moreFollows) {
        *p++ = static_cast<std::uint8_t>((rest & groupBits) | moreFollows);
        rest >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(rest);
    return p;
}

const std::uint8_t* CompactULong::load(const std::uint8_t* p)
{
    const std::uint8_t* next = loadCompact(p, p + maxBytes, value);
    // With a window of exactly maxBytes, null can only come from the fifth byte, so five bytes
    // were consumed and value already holds their bits.
    return next ? next : p + maxBytes;
}

std::uint32_t CompactULong::storeSize() const
{
    std::uint32_t bytes = 1;
    // Must agree with store: 127 takes one byte, 128 takes two.
    for (std::uint32_t rest = value >> 7; rest != 0; rest >>= 7)
        ++bytes;
    return bytes;
}

const std::uint8_t* loadCompact(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t& value)
{
    value = 0;
    for (std::uint32_t index = 0; index < CompactULong::maxBytes && p < end; ++index) {
        const std::uint8_t byte = *p++;
        value |= static_cast<std::uint32_t>(byte & groupBits) << (7 * index);
        const bool last = index + 1 == CompactULong::maxBytes;
        // The mask catches the continuation bit and bits 4 to 6 in one test, so a fifth byte of
        // 0x10 fails just as 0x80 does.
        if (last && (byte & ~lastGroupBits) != 0)
            return nullptr;
        if ((byte & moreFollows) == 0)
            return p;
    }
    return nullptr;
}

std::uint8_t* storeString(std::uint8_t* p, const std::string& s)
{
    const auto length = static_cast<std::uint32_t>(s.size());
    p = CompactULong(length).store(p);
    // The prefix counts the full size even when the text stops early: "ab", NUL, "cd" is stored as
    // length 5, then a, b and three zero bytes.
    const std::size_t copied = std::min<std::size_t>(std::strlen(s.c_str()), length);
    std::memcpy(p, s.data(), copied);
    std::memset(p + copied, 0, length - copied);
    return p + length;
}

const std::uint8_t* loadString(const std::uint8_t* p, std::string& s)
{
    CompactULong length;
    p = length.load(p);
    s.assign(reinterpret_cast<const char*>(p), length.value);
    return p + length.value;
}

const std::uint8_t* loadString(const std::uint8_t* p, const std::uint8_t* end, std::string& s)
{
    std::uint32_t length = 0;
    p = loadCompact(p, end, length);
    // The length is compared with the bytes that remain instead of being added to p, so a huge
    // length cannot overflow the pointer.
    if (!p || length > static_cast<std::size_t>(end - p))
        return nullptr;
    s.assign(reinterpret_cast<const char*>(p), length);
    return p + length;
}

} // namespace QEL
