#include "vfs/builtin_archive_types.h"

namespace VFS {

std::vector<ArchiveInterface*> builtinArchiveTypes()
{
    // The folder type "filesystem" and the formats "yra1" and "yra2" join here
    // as they are written, entered as "yra1", "yra2", "filesystem".
    return {};
}

} // namespace VFS
