#pragma once

#include "core/mapped_file.h"

#include <cstdint>

namespace VFS {

// An archive file and one view of all of it, mapped on the first read of any
// of its files and shared by them until the file closes. A view per read
// would cost a mapping call and fresh page faults every time; the shared view
// is faulted in once.
class ArchiveMapping {
public:
    // The archive's bytes from offset, length of them; null when they do not
    // lie wholly inside the archive or it cannot be mapped.
    const std::uint8_t* range(std::uint32_t offset, std::uint32_t length);

    MappedFile file;

private:
    const std::uint8_t* whole = nullptr;
};

} // namespace VFS
