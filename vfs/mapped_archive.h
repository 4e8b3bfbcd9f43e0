#pragma once

#include "core/shared_ptr.h"
#include "vfs/archive.h"
#include "vfs/archive_mapping.h"

#include <cstdint>
#include <string>

namespace VFS {

// An archive file of the engine's own formats: it opens when the file starts
// with the magic "YRA" and the format's 16-bit version, and its mapping is
// shared with the files it reports.
class MappedArchive : public Archive {
public:
    bool open(const std::string& path) override;

protected:
    explicit MappedArchive(std::uint16_t version);

    SharedPtr<ArchiveMapping> archiveFile;

private:
    const std::uint16_t version;
};

} // namespace VFS
