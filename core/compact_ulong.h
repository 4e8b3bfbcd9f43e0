#pragma once

#include "core/storeable.h"

#include <cstdint>
#include <string>

namespace QEL {

// An unsigned 32-bit number stored in one to five bytes: 7-bit groups, least
// significant first, bit 7 set on every byte that another byte follows.
// The byte layout is part of the archive formats.
class CompactULong : public Storeable {
public:
    static constexpr std::uint32_t maxBytes = 5;

    CompactULong() = default;
    explicit CompactULong(std::uint32_t value) : value(value) {}

    std::uint8_t* store(std::uint8_t* p) const override;

    // Reads one encoded number. At most maxBytes bytes are read: a longer run of
    // continuation bytes ends after the fifth, and bits beyond 32 are dropped.
    const std::uint8_t* load(const std::uint8_t* p) override;

    std::uint32_t storeSize() const override;

    std::uint32_t value = 0;
};

// Reads one encoded number from [p, end). Returns null when the bytes end before the
// number does, or when the number is not one that store writes (more than five bytes,
// or a fifth byte with bits above bit 3); value then holds the bits read so far.
const std::uint8_t* loadCompact(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t& value);

// Writes the length of s as a compact number followed by that many bytes of s. The
// text is copied up to its first NUL byte; the rest of the field is zero-filled.
std::uint8_t* storeString(std::uint8_t* p, const std::string& s);

// Reads a compact length and that many bytes into s (NUL bytes kept).
const std::uint8_t* loadString(const std::uint8_t* p, std::string& s);

// The bounded form of loadString: null when the length or the text reaches past end
// or the length is malformed; s is left unchanged then.
const std::uint8_t* loadString(const std::uint8_t* p, const std::uint8_t* end, std::string& s);

} // namespace QEL
