#include "core/unique_name.h"

#include <cstdint>

namespace QEL {
namespace {

// Counted without sign, so that names stay distinct up to 2^32 - 1 before they repeat.
std::uint32_t counter = 0;

std::string base36(std::uint32_t value)
{
    constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 36]);
        value /= 36;
    } while (value != 0);
    return text;
}

} // namespace

std::string createUniqueName(int seed)
{
    if (seed >= 0) {
        counter = static_cast<std::uint32_t>(seed);
        return {};
    }
    return "u" + base36(counter++);
}

} // namespace QEL
