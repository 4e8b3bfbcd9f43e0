/*
 * Converts yra1 directory entries to and from their stored bytes and reports an archive's files
 * from them. enumerate checks that the header is there, then passes the directory's bounds and
 * count to yra::reportDirectory, with a function that makes a file for an entry. Each file made
 * shares the archive's mapping. storeSize and store must agree to the byte, because the writer
 * sizes the directory with the one and fills it with the other.
 */
#include "vfs/archive_yra1.h"

#include "vfs/archive_type_descriptor.h"
#include "vfs/file_yra1.h"
#include "vfs/yra_format.h"

#include <algorithm>
#include <cstring>

namespace VFS {

ArchiveYRA1::DirectoryEntry::DirectoryEntry(std::string name, std::uint32_t offset, std::uint32_t size)
    : name(std::move(name)), offset(offset), size(size)
{
}

std::uint8_t* ArchiveYRA1::DirectoryEntry::store(std::uint8_t* p) const
{
    const auto length = static_cast<std::uint16_t>(name.size());
    p = yra::writeU16(p, length);
    // For a three-byte name "a", NUL, "b" the length stays 3, one byte is copied and two zeros
    // follow. The minimum keeps the copy within the stored length.
    const std::size_t copied = std::min<std::size_t>(std::strlen(name.c_str()), length);
    std::memcpy(p, name.data(), copied);
    std::memset(p + copied, 0, length - copied);
    // The size is stored before the offset, the reverse of the constructor's order; loadNumbers
    // reads them back the same way.
    return yra::writeU32(yra::writeU32(p + length, size), offset);
}

const std::uint8_t* ArchiveYRA1::DirectoryEntry::load(const std::uint8_t* p)
{
    const std::uint16_t length = yra::readU16(p);
    name.assign(reinterpret_cast<const char*>(p + 2), length);
    return loadNumbers(p + 2 + length);
}

const std::uint8_t* ArchiveYRA1::DirectoryEntry::load(const std::uint8_t* p, const std::uint8_t* end)
{
    const auto available = static_cast<std::size_t>(end - p);
    // The first test must come first: it ensures that the two length bytes may be read at all. A
    // name of 5 bytes then needs 15 bytes up to end.
    if (available < minimumSize || available < minimumSize + yra::readU16(p))
        return nullptr;
    return load(p);
}

const std::uint8_t* ArchiveYRA1::DirectoryEntry::loadNumbers(const std::uint8_t* p)
{
    size = yra::readU32(p);
    offset = yra::readU32(p + 4);
    return p + 8;
}

std::uint32_t ArchiveYRA1::DirectoryEntry::storeSize() const
{
    return static_cast<std::uint32_t>(name.size()) + minimumSize;
}

ArchiveYRA1::ArchiveYRA1() : MappedArchive(version) {}

void ArchiveYRA1::enumerate(FileEnumerator* receiver)
{
    const std::uint32_t length = std::min(archiveFile->file.size(), directoryWindow);
    // A file shorter than the header is given up before anything is mapped.
    const std::uint8_t* window = length >= headerSize ? archiveFile->range(0, length) : nullptr;
    if (!window)
        return;
    yra::reportDirectory<DirectoryEntry>(
        window + headerSize, window + length, yra::readU32(window + yra::countOffset), receiver,
        [this](const DirectoryEntry& entry) { return new FileYRA1(entry.name, archiveFile, entry.offset, entry.size); });
}

ArchiveInterface& ArchiveYRA1::getInterface()
{
    static ArchiveTypeDescriptor<ArchiveYRA1> descriptor("yra1", &ArchiveYRA1::write);
    return descriptor;
}

} // namespace VFS
