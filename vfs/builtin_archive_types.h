#pragma once

#include "vfs/archive.h"

#include <vector>

namespace VFS {

// The engine's own archive types, in the order a new manager enters them.
std::vector<ArchiveInterface*> builtinArchiveTypes();

} // namespace VFS
