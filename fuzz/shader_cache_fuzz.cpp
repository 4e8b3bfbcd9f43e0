// Walks arbitrary bytes as a shader cache file, looking for a few keys. A damaged file ends the walk;
// a match must lie wholly inside the file, and the index of the bytes must point at the same record
// and stop where the walk stops, also when it was built over a first part of the bytes and extended
// over the rest, as a kept copy reads what was appended behind it. Cutting the bytes back to where the
// walk stops and appending a record must leave a file whose walk reaches that record and the end.

#include "render/effects/compile/shader_cache.h"
#include "render/effects/compile/shader_cache_index.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const EffectDefine defines[2] = {{0, 2}, {3, 1}};

void checkIndex(std::span<const std::uint8_t> file, const ShaderCache::Index& index)
{
    if (index.wholeEnd() != ShaderCache::wholeRecordsEnd(file))
        std::abort();
    for (const char* name : {"lit", "plants+INSTANCING", ""}) {
        for (std::uint32_t count = 0; count <= 2; ++count) {
            const auto found = ShaderCache::find(file, name, defines, count);
            if (found && (found->data.data() < file.data() ||
                          found->data.data() + found->data.size() > file.data() + file.size()))
                std::abort();
            const auto indexed = index.locate(ShaderCache::keyOf(name, defines, count));
            if (indexed.has_value() != found.has_value() || (found && indexed->offset != found->offset))
                std::abort();
        }
    }
}

void checkHealing(std::span<const std::uint8_t> file)
{
    const std::uint64_t end = ShaderCache::wholeRecordsEnd(file);
    if (end > file.size())
        std::abort();
    const std::uint8_t data[] = {1, 2, 3};
    const std::vector<std::uint8_t> record = ShaderCache::encode("healed", defines, 2, data);
    std::vector<std::uint8_t> healed(file.begin(), file.begin() + std::ptrdiff_t(end));
    healed.insert(healed.end(), record.begin(), record.end());
    if (ShaderCache::wholeRecordsEnd(healed) != healed.size())
        std::abort();
    // An earlier record of the same key may win; none of them may be missed.
    const auto found = ShaderCache::find(healed, "healed", defines, 2);
    if (!found || found->offset > end)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    checkIndex(file, ShaderCache::Index(file));
    ShaderCache::Index extended(file.first(size != 0 ? data[0] * size / 256 : 0));
    extended.extend(file.subspan(extended.wholeEnd()));
    checkIndex(file, extended);
    checkHealing(file);
    return 0;
}
