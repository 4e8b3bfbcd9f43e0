/*
 * Computes a multiplicative text hash and a table-driven CRC-32, whose table is built at compile
 * time and used one byte per step.
 */
#include "core/string_utils.h"

#include <array>

namespace StringUtils {
namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t c = i;
        // Eight shifts work one byte through the polynomial, so crcStep can replace them by one
        // lookup.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> crcTable = makeCrcTable();

std::uint32_t crcStep(std::uint32_t c, std::uint8_t byte)
{
    return crcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
}

} // namespace

std::uint32_t hashString(const char* text)
{
    std::uint32_t h = 0;
    // For "ab" this gives 97 * 5 + 98 = 583.
    for (; *text != '\0'; ++text)
        h = h * 5 + static_cast<std::uint32_t>(static_cast<std::int8_t>(*text));
    return h;
}

std::uint32_t crc32(std::uint32_t crc, const void* data, std::uint32_t length)
{
    if (data == nullptr)
        return 0;
    auto bytes = static_cast<const std::uint8_t*>(data);
    // Undoes the final inversion of a previous result, so a checksum can continue across blocks.
    std::uint32_t c = ~crc;
    // Grouping by eight does not change the result: 11 bytes take one group and three single
    // steps.
    for (; length >= 8; length -= 8) {
        for (int i = 0; i < 8; ++i)
            c = crcStep(c, *bytes++);
    }
    for (; length > 0; --length)
        c = crcStep(c, *bytes++);
    return ~c;
}

std::uint32_t crc32(const std::string& text)
{
    return crc32(0, text.data(), static_cast<std::uint32_t>(text.size()));
}

} // namespace StringUtils
