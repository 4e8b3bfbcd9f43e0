/*
 * Collects the descriptors of the built-in archive types, which a manager registers while it is
 * constructed.
 */
#include "vfs/builtin_archive_types.h"

#include "vfs/archive_fs.h"
#include "vfs/archive_yra1.h"
#include "vfs/archive_yra2.h"

namespace VFS {

std::vector<ArchiveInterface*> builtinArchiveTypes()
{
    return {&ArchiveYRA1::getInterface(), &ArchiveYRA2::getInterface(), &ArchiveFS::getInterface()};
}

} // namespace VFS
