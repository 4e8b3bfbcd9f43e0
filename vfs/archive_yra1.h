#pragma once

#include "core/storeable.h"
#include "vfs/mapped_archive.h"

#include <cstdint>
#include <map>
#include <string>

namespace VFS {

// The archive format "yra1": a 9-byte header (magic, version 1, count), a
// directory of entries with 16-bit name lengths, then every file raw.
class ArchiveYRA1 : public MappedArchive {
public:
    static constexpr std::uint16_t version = 1;
    static constexpr std::uint32_t headerSize = 9;
    // enumerate reads the directory within this many leading bytes.
    static constexpr std::uint32_t directoryWindow = 50'000'000;

    // One directory entry: name length (16 bits), name, size, offset.
    class DirectoryEntry : public QEL::Storeable {
    public:
        static constexpr std::uint32_t minimumSize = 10;  // an empty name
        // Names are shorter than this: their length is stored in 16 bits.
        static constexpr std::size_t nameLimit = 0x10000;

        DirectoryEntry() = default;
        DirectoryEntry(std::string name, std::uint32_t offset, std::uint32_t size);

        // The name's text is copied up to its first NUL byte and zero-filled after it.
        std::uint8_t* store(std::uint8_t* p) const override;
        const std::uint8_t* load(const std::uint8_t* p) override;
        // The bounded form: null when the entry does not end by end.
        const std::uint8_t* load(const std::uint8_t* p, const std::uint8_t* end);
        std::uint32_t storeSize() const override;

        std::string name;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;

    private:
        const std::uint8_t* loadNumbers(const std::uint8_t* p);
    };

    ArchiveYRA1();

    // Reports every file of a well-formed directory; nothing at all when the
    // directory reaches past the archive or past the bytes it may occupy.
    void enumerate(FileEnumerator* receiver) override;

    // Writes files, each under its key in key order, as a "yra1" archive. Writes
    // nothing when a key is 65,536 bytes or longer or the archive would not fit
    // the format's 32-bit offsets, and removes the archive again when a file's
    // data cannot be had. The listener is never called.
    static void write(const std::string& archivePath, const std::map<std::string, FileRef>& files,
                      BuildListener* listener);

    static ArchiveInterface& getInterface();
};

} // namespace VFS
