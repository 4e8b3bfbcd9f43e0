#pragma once

// The records of a shader cache file, walked by the sizes their headers give.

#include "render/effects/compile/shader_cache.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace render_testing {

// Each record's bytes, header included; nothing when the file does not end with a whole record.
inline std::optional<std::vector<std::string_view>> cacheRecords(std::string_view file)
{
    std::vector<std::string_view> records;
    std::size_t offset = 0;
    while (file.size() - offset >= ShaderCache::headerSize) {
        std::uint32_t dataSize = 0;
        std::memcpy(&dataSize, file.data() + offset + ShaderCache::headerSize - 4, 4);
        const std::uint64_t size = std::uint64_t{ShaderCache::headerSize} + dataSize;
        if (size > file.size() - offset)
            return std::nullopt;
        records.push_back(file.substr(offset, size));
        offset += size;
    }
    if (offset != file.size())
        return std::nullopt;
    return records;
}

} // namespace render_testing
