// Walks arbitrary bytes as a shader cache file, looking for a few keys. A damaged file ends the walk;
// a match must lie wholly inside the file, and the index of the bytes must point at the same record.

#include "render/effects/shader_cache.h"
#include "render/effects/shader_cache_index.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    const EffectDefine defines[2] = {{0, 2}, {3, 1}};
    const ShaderCache::Index index(file);
    for (const char* name : {"lit", "plants+INSTANCING", ""}) {
        for (std::uint32_t count = 0; count <= 2; ++count) {
            const auto found = ShaderCache::find(file, name, defines, count);
            if (found && (found->data.data() < data || found->data.data() + found->data.size() > data + size))
                std::abort();
            const auto indexed = index.locate(ShaderCache::keyOf(name, defines, count));
            if (indexed.has_value() != found.has_value() || (found && indexed->offset != found->offset))
                std::abort();
        }
    }
    return 0;
}
