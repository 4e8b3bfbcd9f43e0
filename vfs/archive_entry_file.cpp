/*
 * Serves reads of a raw entry straight from the archive's shared mapping, once the range has been
 * checked against the entry's own size.
 */
#include "vfs/archive_entry_file.h"

#include "vfs/file_range.h"

#include <utility>

namespace VFS {

ArchiveEntryFile::ArchiveEntryFile(const std::string& path, SharedPtr<ArchiveMapping> archive,
                                   std::uint32_t offset, std::uint32_t size)
    : File(path), offset(offset), size(size), mapping(std::move(archive))
{
}

const void* ArchiveEntryFile::getData(std::uint32_t from, std::uint32_t length)
{
    if (!isReadableRange(size, from, length))
        return nullptr;
    // Asks for the whole entry, so one that reaches past the archive gives null for every range,
    // even one that would still fit.
    const std::uint8_t* bytes = mapping->range(offset, size);
    return bytes ? bytes + from : nullptr;
}

} // namespace VFS
