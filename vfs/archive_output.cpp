#include "vfs/archive_output.h"

#include "platform/win32/file_api.h"

#include <cstring>

namespace VFS {

ArchiveOutput::ArchiveOutput(const std::string& path, std::uint32_t size)
    : path(path), file(path, MappedFile::modeCreate, size)
{
}

ArchiveOutput::~ArchiveOutput()
{
    file.close();
    // Only a file this writer made is removed: one it could not create is not its own.
    if (!finished && created())
        DeleteFileA(path.c_str());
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

void ArchiveOutput::finish()
{
    file.close();
    finished = true;
}

} // namespace VFS
