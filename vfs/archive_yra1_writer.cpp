#include "vfs/archive_output.h"
#include "vfs/archive_yra1.h"
#include "vfs/yra_format.h"

#include <vector>

namespace VFS {

namespace {

struct PlannedEntry {
    ArchiveYRA1::DirectoryEntry record;
    File* file;
};

// The entries in key order with their offsets in the data area, and the
// archive's size; false when a key's length or the archive's size does not
// fit the format.
bool plan(const std::map<std::string, FileRef>& files, std::vector<PlannedEntry>& entries,
          std::uint32_t& dirSize, std::uint32_t& archiveSize)
{
    std::uint64_t directory = 0;
    std::uint64_t data = 0;
    entries.reserve(files.size());
    for (const auto& [key, file] : files) {
        if (key.size() >= ArchiveYRA1::DirectoryEntry::nameLimit)
            return false;
        const std::uint32_t size = file->getSize();
        entries.push_back({{key, static_cast<std::uint32_t>(data), size}, file.get()});
        directory += entries.back().record.storeSize();
        data += size;
        if (ArchiveYRA1::headerSize + directory + data > yra::maxOffset)
            return false;
    }
    dirSize = static_cast<std::uint32_t>(directory);
    archiveSize = static_cast<std::uint32_t>(ArchiveYRA1::headerSize + directory + data);
    return true;
}

} // namespace

void ArchiveYRA1::write(const std::string& archivePath, const std::map<std::string, FileRef>& files,
                        BuildListener*)
{
    std::vector<PlannedEntry> entries;
    std::uint32_t dirSize = 0;
    std::uint32_t archiveSize = 0;
    if (!plan(files, entries, dirSize, archiveSize))
        return;

    ArchiveOutput output(archivePath, archiveSize);
    std::uint8_t* directory = output.created() ? output.map(0, headerSize + dirSize) : nullptr;
    if (!directory)
        return;
    std::uint8_t* cursor = yra::writeHeaderStart(directory, version, static_cast<std::uint32_t>(entries.size()));
    for (PlannedEntry& entry : entries) {
        DirectoryEntry& record = entry.record;
        record.offset += headerSize + dirSize;
        cursor = record.store(cursor);
        // Exactly the planned bytes: a file that shrank since gives null here
        // rather than a shorter view to copy too much from.
        const void* bytes = record.size != 0 ? entry.file->getData(0, record.size) : nullptr;
        const bool copied = record.size == 0 || (bytes && output.write(record.offset, bytes, record.size));
        entry.file->release();
        if (!copied)
            return;
    }
    output.unmap(directory);
    output.finish();
}

} // namespace VFS
