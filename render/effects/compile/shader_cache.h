#pragma once

// The shader cache file "data\shaders.cache": compiled effects keyed by a record name and the sorted
// defines they were compiled with. Little-endian records back to back, no file header:
//   0    name          128 bytes, ends with a zero byte (later bytes unused)
//   128  defines       16 entries of 8 bytes: u32 flag, u16 code, u16 pad; the first defineCount used
//   256  defineCount   u32 (0 to 16)
//   260  dataSize      u32
//   264  data          dataSize bytes, the compiled effect
// The file is written by other runs and may be cut short or damaged: the walk never reads past its end
// and stops at the first record that would reach past it. What lies behind that point is a damaged
// tail, which the next write cuts off.

#include "render/effects/compile/effect_define.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ShaderCache {

inline constexpr const char* fileName = "data\\shaders.cache";
inline constexpr std::size_t nameSize = 128;
inline constexpr std::size_t headerSize = 264;
inline constexpr std::uint32_t maxDefines = 16;

// Where a matching record lies in the file's bytes.
struct Record {
    std::uint64_t offset;              // of its header
    std::span<const std::uint8_t> data; // its compiled effect

    std::uint64_t end() const { return offset + headerSize + data.size(); }
};

// The record whose header begins at offset; none when its header or data would reach past the end.
std::optional<Record> recordAt(std::span<const std::uint8_t> file, std::uint64_t offset);

// Where a walk from the record at offset from stops: the end of the last whole record, which is the
// file's size unless its tail is damaged.
std::uint64_t wholeRecordsEnd(std::span<const std::uint8_t> file, std::uint64_t from = 0);

// A damaged tail a walk found: where the whole records end, and the file's size then.
struct DamagedTail {
    std::uint64_t wholeEnd;
    std::uint64_t size;
};

// The key a record is looked up by: the name, its zero byte, then each define's flag and code.
std::string keyOf(const char* name, const EffectDefine* sorted, std::uint32_t count);
// The key of a record's header; false for a damaged one that never matches (a name without its zero
// byte, more than 16 defines).
bool keyOfHeader(const std::uint8_t* header, std::string& key);

// The first record whose name and defines (sorted by flag, compared in flag and code) are those
// asked for; none when no record before the end of the walk matches.
std::optional<Record> find(std::span<const std::uint8_t> file, const char* name, const EffectDefine* sorted,
                           std::uint32_t count);

// The bytes of one record; empty when the name does not fit its field or the defines exceed 16.
std::vector<std::uint8_t> encode(const char* name, const EffectDefine* sorted, std::uint32_t count,
                                 std::span<const std::uint8_t> data);

// Appends an encoded record in one write. A damaged tail a walk over the file found is cut off first
// (a record behind it would never be reached), unless the file has been written since and no longer
// has the size the walk saw; a "WARNING" line gives the bytes dropped. A short write is cut back off
// (a partial record would hide every later one) with a "WARNING" line; false then, and false without
// writing when the file cannot be opened or the damaged tail cannot be cut. What was written is handed
// to the lookups' kept copy of the file (see ShaderCache::appended).
bool append(const char* path, std::span<const std::uint8_t> record,
            const std::optional<DamagedTail>& tail = std::nullopt);

// Writes the file anew without the given record and without a damaged tail behind it (a new file
// renamed into place); false on failure, the old file then stays as it was.
bool remove(const char* path, std::span<const std::uint8_t> file, const Record& record);

// Empties the file.
void clear(const char* path);

} // namespace ShaderCache
