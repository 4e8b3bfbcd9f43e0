/*
 * Fills an archive through mapped views of a temporary file, each unmapped after its copy, and
 * moves the file to its final path at the end.
 */
#include "vfs/archive_output.h"

#include <cstring>

namespace VFS {

ArchiveOutput::ArchiveOutput(const std::string& path, std::uint32_t size)
    : replacement(path), file(replacement.temporaryPath(), MappedFile::modeCreate, size)
{
}

bool ArchiveOutput::write(std::uint32_t offset, const void* bytes, std::uint32_t length)
{
    if (length == 0)
        return true;  // a length of 0 would map the whole file
    std::uint8_t* view = file.map(offset, length);
    if (!view)
        return false;
    std::memcpy(view, bytes, length);
    file.unmap(view);
    return true;
}

bool ArchiveOutput::finish()
{
    // Closed before the commit because Windows normally refuses to rename a file that is still
    // open.
    file.close();
    return replacement.commit();
}

} // namespace VFS
