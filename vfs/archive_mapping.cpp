#include "vfs/archive_mapping.h"

namespace VFS {

const std::uint8_t* ArchiveMapping::range(std::uint32_t offset, std::uint32_t length)
{
    // Checked in 64 bits: a range stated past the end could otherwise wrap
    // around to bytes at the start of the archive.
    if (std::uint64_t{offset} + length > file.size())
        return nullptr;
    if (!whole)
        whole = file.map(0, 0);
    return whole ? whole + offset : nullptr;
}

} // namespace VFS
