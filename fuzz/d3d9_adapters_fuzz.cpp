// Adapter descriptions come from a file anyone can write: any text must give a description or
// a reason, never a crash.

#include "platform/d3d9/description_parser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::optional<d3d9rt::RuntimeDescription> runtime =
        d3d9rt::parseAdapterDescription(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!runtime && error.empty())
        __builtin_trap();
    return 0;
}
