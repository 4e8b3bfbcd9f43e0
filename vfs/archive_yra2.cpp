/*
 * Turns the directory of a "yra2" archive into file objects that share the archive's mapping.
 * enumerate asks for the header, then for as many directory bytes as the header states, and stops
 * silently if either range is refused. DirectoryEntry holds the record layout for reading and
 * writing, so store, both loads and storeSize must change together.
 */
#include "vfs/archive_yra2.h"

#include "core/compact_ulong.h"
#include "vfs/archive_type_descriptor.h"
#include "vfs/file_yra2.h"
#include "vfs/yra_format.h"


namespace VFS {

ArchiveYRA2::DirectoryEntry::DirectoryEntry(std::string name, std::uint32_t size) : name(std::move(name)), size(size)
{
}

std::uint8_t* ArchiveYRA2::DirectoryEntry::store(std::uint8_t* p) const
{
    p = QEL::storeString(p, name);
    // On disk the order is size, csize, offset, unlike the member order; loadNumbers reads the
    // same three at 0, 4 and 8.
    return yra::writeU32(yra::writeU32(yra::writeU32(p, size), csize), offset);
}

const std::uint8_t* ArchiveYRA2::DirectoryEntry::load(const std::uint8_t* p)
{
    return loadNumbers(QEL::loadString(p, name));
}

const std::uint8_t* ArchiveYRA2::DirectoryEntry::load(const std::uint8_t* p, const std::uint8_t* end)
{
    p = QEL::loadString(p, end, name);
    // The null test comes first, as end - p has no meaning for a refused name.
    if (!p || static_cast<std::size_t>(end - p) < numbersSize)
        return nullptr;
    return loadNumbers(p);
}

const std::uint8_t* ArchiveYRA2::DirectoryEntry::loadNumbers(const std::uint8_t* p)
{
    size = yra::readU32(p);
    csize = yra::readU32(p + 4);
    offset = yra::readU32(p + 8);
    return p + numbersSize;
}

std::uint32_t ArchiveYRA2::DirectoryEntry::storeSize() const
{
    const auto length = static_cast<std::uint32_t>(name.size());
    // An empty name gives 1 + 0 + 12 = 13 bytes, which is minimumSize.
    return QEL::CompactULong(length).storeSize() + length + numbersSize;
}

ArchiveYRA2::ArchiveYRA2() : MappedArchive(version) {}

void ArchiveYRA2::enumerate(FileEnumerator* receiver)
{
    const std::uint8_t* header = archiveFile->range(0, headerSize);
    if (!header)
        return;
    const std::uint32_t dirSize = yra::readU32(header + dirSizeOffset);
    const std::uint8_t* directory = archiveFile->range(headerSize, dirSize);
    if (!directory)
        return;
    yra::reportDirectory<DirectoryEntry>(
        directory, directory + dirSize, yra::readU32(header + yra::countOffset), receiver,
        [this](const DirectoryEntry& entry) {
            return new FileYRA2(entry.name, archiveFile, entry.offset, entry.csize, entry.size);
        });
}

ArchiveInterface& ArchiveYRA2::getInterface()
{
    static ArchiveTypeDescriptor<ArchiveYRA2> descriptor("yra2", &ArchiveYRA2::write);
    return descriptor;
}

} // namespace VFS
