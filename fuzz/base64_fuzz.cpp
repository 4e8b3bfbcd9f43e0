// Decodes arbitrary text, as a settings file may hold it, into destinations of several sizes,
// and checks that every byte string survives an encode/decode round trip.

#include "core/base64.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> decoded(size + 1);
    for (std::size_t capacity : {std::size_t{0}, size / 2, size}) {
        std::uint32_t length = 0;
        if (QEL::base64Decode(text.c_str(), decoded.data(), static_cast<std::uint32_t>(capacity), &length) == 0 &&
            length > capacity)
            std::abort();
    }

    for (bool wrap : {false, true}) {
        std::vector<char> encoded(size * 2 + 10);
        if (QEL::base64Encode(data, static_cast<std::uint32_t>(size), encoded.data(),
                              static_cast<std::uint32_t>(encoded.size()), wrap) != 0)
            std::abort();
        std::uint32_t length = 0;
        if (QEL::base64Decode(encoded.data(), decoded.data(), static_cast<std::uint32_t>(decoded.size()), &length) != 0 ||
            length != size || std::memcmp(decoded.data(), data, size) != 0)
            std::abort();
    }
    return 0;
}
