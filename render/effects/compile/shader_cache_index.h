#pragma once

// Where the records of a shader cache file lie, by key, so that a lookup need not walk every header.

#include "render/effects/compile/shader_cache.h"
#include "vfs/file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace ShaderCache {

// The first record of each key in one file's bytes, found by one walk as find walks them.
class Index {
public:
    struct Location {
        std::uint64_t offset; // of the header
        std::uint32_t dataSize;
    };

    Index() = default;
    explicit Index(std::span<const std::uint8_t> file);

    std::optional<Location> locate(const std::string& key) const;
    // Where the walk stopped (see wholeRecordsEnd).
    std::uint64_t wholeEnd() const { return walkEnd; }

private:
    std::unordered_map<std::string, Location> first;
    std::uint64_t walkEnd = 0;
};

// find over the cache file as the file system reports it. A copy of the file's bytes and their index
// are kept from one lookup to the next while the file system reports the same file at the same
// size, so a hit neither maps nor walks the file; anything else (another file or size, a key not
// indexed) copies the file afresh and indexes it again.
// The record's bytes stay valid until the next lookup or forgetIndex.
std::optional<Record> lookup(const VFS::FileRef& file, const char* name, const EffectDefine* sorted,
                             std::uint32_t count);

// The damaged tail the last lookup of the file found in its copy of the file's bytes; none when they
// end with a whole record, or when the copy is not of this file (another file, or forgotten since).
// An append after a miss passes it on, so that the record appended is not hidden behind the damage.
std::optional<DamagedTail> damagedTail(const VFS::FileRef& file);

// Drops the kept copy and its index; run whenever this process writes the file.
void forgetIndex();

} // namespace ShaderCache
