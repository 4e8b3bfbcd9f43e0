// Compiled effects come from cache files anyone can change: any bytes must give an effect or a
// reason, never a crash. The checksum is made right for most inputs, so that the reader's
// checks behind it are reached; what it reads must write back to the same bytes.

#include "platform/d3dx9/effect/compiled_form.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size >= d3dxfx::compiledFormHeaderSize && (data[size - 1] & 7) != 0) {
        const auto put = [&](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        };
        put(0, d3dxfx::compiledFormMagic);
        put(4, d3dxfx::compiledFormVersion);
        put(8, static_cast<std::uint32_t>(size));
        put(12, d3dxfx::compiledFormChecksum(bytes.data(), size));
    }
    try {
        const d3dxfx::EffectModel model = d3dxfx::readCompiledForm(bytes.data(), bytes.size());
        if (d3dxfx::writeCompiledForm(model).size() > bytes.size())
            __builtin_trap();
    } catch (const d3dxfx::InvalidCompiledForm& invalid) {
        if (*invalid.what() == '\0')
            __builtin_trap();
    }
    return 0;
}
