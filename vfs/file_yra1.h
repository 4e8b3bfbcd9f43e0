#pragma once

#include "vfs/archive_entry_file.h"

namespace VFS {

// A file of a "yra1" archive: always stored raw, read as views of the archive.
class FileYRA1 final : public ArchiveEntryFile {
public:
    using ArchiveEntryFile::ArchiveEntryFile;
};

} // namespace VFS
