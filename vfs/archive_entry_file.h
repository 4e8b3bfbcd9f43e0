#pragma once

#include "core/shared_ptr.h"
#include "vfs/archive_mapping.h"
#include "vfs/file.h"

#include <cstdint>
#include <string>

namespace VFS {

// A file stored raw inside an archive file: its bytes are read in place in the
// archive's mapping, never copied. The file shares the archive's mapping, so a
// reader that keeps it past its archive (past the manager's clear, say) still
// reads it safely.
class ArchiveEntryFile : public File {
public:
    ArchiveEntryFile(const std::string& path, SharedPtr<ArchiveMapping> archive, std::uint32_t offset,
                     std::uint32_t size);

    std::uint32_t getSize() override { return size; }
    // Null also when the entry does not lie wholly inside the archive.
    const void* getData(std::uint32_t offset, std::uint32_t length) override;
    // Nothing is held per file: the view belongs to the archive.
    void release() override {}

protected:
    ArchiveMapping& archive() { return *mapping; }

    const std::uint32_t offset;  // where the entry's bytes begin in the archive
    const std::uint32_t size;

private:
    SharedPtr<ArchiveMapping> mapping;
};

} // namespace VFS
