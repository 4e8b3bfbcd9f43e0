#pragma once

// An archive type of the tests: folders mounted as "filesystem" mounts them, whose files count the
// bytes their getData hands out, so that a test sees how much of a file a reader read.

#include "vfs/archive.h"

#include <cstdint>

namespace read_counting_archive {

// The type "counted folder".
VFS::ArchiveInterface& type();

// The bytes that getData of the type's files handed out since the last reset.
std::uint64_t bytesRead();
void resetBytesRead();

} // namespace read_counting_archive
