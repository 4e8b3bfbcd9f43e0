// Loads arbitrary console-variable text into variables of every type, then writes them out again.

#include "core/cvar_registry.h"
#include "core/cvar_text.h"
#include "core/lexer.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// One variable of each type, for the texts to set.
CVar* const variables[] = {
    cvarRegister("f_string", CVarString, "text", 1, "a string"),
    cvarRegister("f_bool", CVarBool, "true", 1, "a bool"),
    cvarRegister("f_int", CVarInt, "3", 1, "an int"),
    cvarRegister("f_float", CVarFloat, "0.5", 1, "a float"),
    cvarRegister("f_float3", CVarFloat3, "1 2 3", 1, "three floats"),
    cvarRegister("f_float4", CVarFloat4, "1 2 3 4", 1, "four floats"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    Lexer lexer(reinterpret_cast<const char*>(data), static_cast<int>(size), "fuzz.cfg");
    cvarLoad(&lexer);
    char* text = nullptr;
    std::uint32_t length = 0;
    cvarWriteAll(1, &text, &length);
    return 0;
}
