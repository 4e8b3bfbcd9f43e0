#pragma once

#include "core/storeable.h"
#include "vfs/mapped_archive.h"

#include <cstdint>
#include <map>
#include <string>

namespace VFS {

// The archive format "yra2": a 13-byte header (magic, version 2, count, dirSize),
// a directory of entries with compact name lengths, then each non-empty file as
// a block of raw bytes or of a zlib stream.
class ArchiveYRA2 : public MappedArchive {
public:
    static constexpr std::uint16_t version = 2;
    static constexpr std::uint32_t headerSize = 13;
    static constexpr std::uint32_t dirSizeOffset = 9;

    // One directory entry: compact name length, name, size, csize, offset.
    class DirectoryEntry : public QEL::Storeable {
    public:
        static constexpr std::uint32_t numbersSize = 12;
        static constexpr std::uint32_t minimumSize = 1 + numbersSize;  // an empty name

        DirectoryEntry() = default;
        DirectoryEntry(std::string name, std::uint32_t size);

        // The name's text is copied up to its first NUL byte and zero-filled after it.
        std::uint8_t* store(std::uint8_t* p) const override;
        const std::uint8_t* load(const std::uint8_t* p) override;
        // The bounded form: null when the entry does not end by end.
        const std::uint8_t* load(const std::uint8_t* p, const std::uint8_t* end);
        std::uint32_t storeSize() const override;

        std::string name;
        std::uint32_t offset = 0;
        std::uint32_t csize = 0;  // 0: stored raw
        std::uint32_t size = 0;

    private:
        const std::uint8_t* loadNumbers(const std::uint8_t* p);
    };

    ArchiveYRA2();

    // Reports every file of a well-formed directory; nothing at all when the
    // directory reaches past the archive or past its stated size.
    void enumerate(FileEnumerator* receiver) override;

    // Writes files, each under its key in key order, as a "yra2" archive, each
    // stored compressed when that saves more than 30 per cent, and reports its
    // progress to listener (when not null). Writes nothing when the archive
    // could not fit the format's 32-bit offsets, and removes the archive again
    // when a file's data cannot be had or the archive cannot be grown.
    static void write(const std::string& archivePath, const std::map<std::string, FileRef>& files,
                      BuildListener* listener);

    static ArchiveInterface& getInterface();
};

} // namespace VFS
