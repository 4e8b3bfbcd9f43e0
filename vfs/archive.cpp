/*
 * Supplies what archive types and files share: a file's bare name taken from its path, an openFile
 * that finds nothing, and a probe that tries a path on a throwaway archive.
 */
#include "vfs/archive.h"

#include "core/split_path.h"

#include <memory>

namespace VFS {

File::File(const std::string& path) : path(path), name(computeName(path)) {}

std::string File::computeName(const std::string& path)
{
    std::string stem;
    std::string ext;
    QEL::splitPath(path, nullptr, &stem, &ext);
    return stem + ext;
}

FileRef Archive::openFile(const std::string&)
{
    return FileRef();
}

bool ArchiveInterface::canOpen(const std::string& path)
{
    // create may return null, which counts as unable to open.
    std::unique_ptr<Archive> archive(create());
    return archive && archive->open(path);
}

} // namespace VFS
