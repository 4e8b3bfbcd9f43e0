#pragma once

#include "vfs/file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// What the two archive formats share: the magic and version that open tests,
// their unaligned little-endian integers, and the reading of a directory.
namespace VFS::yra {

inline constexpr char magic[3] = {'Y', 'R', 'A'};
// The magic and the 16-bit version.
inline constexpr std::uint32_t signatureSize = 5;
// Where the 32-bit count of directory entries sits, right after the signature.
inline constexpr std::uint32_t countOffset = signatureSize;
// The largest value of the formats' 32-bit sizes and offsets.
inline constexpr std::uint64_t maxOffset = 0xFFFFFFFF;

inline std::uint16_t readU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

inline std::uint8_t* writeU16(std::uint8_t* p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    return p + 2;
}

inline std::uint8_t* writeU32(std::uint8_t* p, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *p++ = static_cast<std::uint8_t>(value >> shift);
    return p;
}

// Writes the magic, the version and the count of entries; returns the pointer past them.
inline std::uint8_t* writeHeaderStart(std::uint8_t* p, std::uint16_t version, std::uint32_t count)
{
    std::memcpy(p, magic, sizeof magic);
    return writeU32(writeU16(p + sizeof magic, version), count);
}

// Loads count directory entries from [p, end) and makes a file of each with
// makeFile (entry). False, with files incomplete, when an entry reaches past
// end or a file cannot be made.
template <class Entry, class MakeFile>
bool readDirectory(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t count,
                   std::vector<FileRef>& files, MakeFile makeFile)
{
    // Every entry takes at least minimumSize bytes: a count that the bytes
    // cannot hold is refused before anything is reserved for it.
    if (count > static_cast<std::size_t>(end - p) / Entry::minimumSize)
        return false;
    files.reserve(count);
    Entry entry;
    for (std::uint32_t i = 0; i < count; ++i) {
        p = entry.load(p, end);
        if (!p)
            return false;
        FileRef file(makeFile(entry));
        if (!file)
            return false;
        files.push_back(file);
    }
    return true;
}

// Reports the files of a directory to receiver when the whole directory is
// well formed, and none of them otherwise.
template <class Entry, class MakeFile>
void reportDirectory(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t count,
                     FileEnumerator* receiver, MakeFile makeFile)
{
    std::vector<FileRef> files;
    if (!readDirectory<Entry>(p, end, count, files, makeFile))
        return;
    for (const FileRef& file : files)
        receiver->onFile(file);
}

} // namespace VFS::yra
