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
    explicit Index(std::span<const std::uint8_t> file) { extend(file); }

    // Walks on over the bytes that follow where the walk stopped (the file's bytes from wholeEnd on).
    void extend(std::span<const std::uint8_t> behind);

    std::optional<Location> locate(const std::string& key) const;
    // Where the walk stopped (see wholeRecordsEnd).
    std::uint64_t wholeEnd() const { return walkEnd; }

private:
    std::unordered_map<std::string, Location> first;
    std::uint64_t walkEnd = 0;
};

// find over the cache file as the file system reports it. A copy of the file's whole records and their
// index are kept from one lookup to the next, so that a hit neither maps nor walks the file while the
// file system reports the size the copy was read at; this process's appends go into the copy as they
// are written (see appended). A key the copy does not hold looks at the file again: while it is the
// file the copy was read from (the same file object and the same file on disk) at the size expected of
// it, only what lies behind the copied records (a damaged tail) is read, so that a miss reads none of
// the records before it. A file that something else changed (another file on disk, such as one renamed
// into its place, another file object, another size) is copied afresh and indexed again. Only a file
// emptied and written in place to exactly the size expected passes for the same: nothing but reading
// all of it would tell.
// The record's bytes stay valid until the next lookup, append or forgetIndex.
std::optional<Record> lookup(const VFS::FileRef& file, const char* name, const EffectDefine* sorted,
                             std::uint32_t count);

// The damaged tail the last lookup of the file found behind its whole records; none when they end
// the file, or when the copy is not of this file (another file, or forgotten since). An append after a
// miss passes it on, so that the record appended is not hidden behind the damage.
std::optional<DamagedTail> damagedTail(const VFS::FileRef& file);

// Tells the kept copy that this process appended the bytes to the file when it had the size before.
// Written right behind the copied records (a damaged tail having been cut off, or there being none),
// they go into the copy and its index; written behind the size expected of the file, they only add to
// it; anywhere else, something else wrote the file too, and the copy is dropped.
void appended(std::uint64_t before, std::span<const std::uint8_t> bytes);

// Drops the kept copy and its index; run whenever this process rewrites or empties the file.
void forgetIndex();

} // namespace ShaderCache
