#pragma once

#include "vfs/archive_entry_file.h"
#include "vfs/mem_buffer.h"

namespace VFS {

// A file of a "yra2" archive: a raw entry is read in place in the archive, a
// compressed one is inflated whole on its first read and served from memory
// until release.
class FileYRA2 final : public ArchiveEntryFile {
public:
    FileYRA2(const std::string& path, SharedPtr<ArchiveMapping> archive, std::uint32_t offset,
             std::uint32_t csize, std::uint32_t size);

    // Null also for a compressed entry whose stream does not inflate to exactly
    // its stated size.
    const void* getData(std::uint32_t offset, std::uint32_t length) override;
    void release() override;

private:
    MemBuffer inflate();

    const std::uint32_t csize;
    MemBuffer inflated;
};

} // namespace VFS
