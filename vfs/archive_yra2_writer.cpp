#include "vfs/archive_output.h"
#include "vfs/archive_yra2.h"
#include "vfs/mem_buffer.h"
#include "vfs/yra_format.h"

#include <zlib.h>

#include <vector>

namespace VFS {

namespace {

struct PlannedEntry {
    ArchiveYRA2::DirectoryEntry record;
    File* file;
};

void notify(BuildListener* listener, const char* event, const void* data)
{
    if (listener)
        listener->notify(event, data);
}

// Appends the block of a non-empty entry at position: its zlib stream when
// that is shorter than 7/10 of the file, else its bytes. The archive grows by
// the block. False when the file's data cannot be had or the archive cannot
// be grown.
bool storeBlock(ArchiveOutput& output, PlannedEntry& entry, std::uint32_t& position, BuildListener* listener)
{
    ArchiveYRA2::DirectoryEntry& record = entry.record;
    // Exactly the planned bytes: a file that shrank since gives null here
    // rather than a shorter view to read too much from.
    const void* bytes = entry.file->getData(0, record.size);
    if (!bytes) {
        entry.file->release();
        return false;
    }
    const uLong bound = compressBound(record.size);
    // Without a buffer the entry is simply stored raw.
    MemBuffer buffer = allocateBuffer(bound);
    uLongf candidate = bound;
    if (!buffer || compress(buffer.get(), &candidate, static_cast<const Bytef*>(bytes), record.size) != Z_OK)
        candidate = bound;
    notify(listener, "DATA_SIZE", &record.size);
    const bool compressed = candidate < std::uint64_t{record.size} * 7 / 10;
    record.csize = compressed ? static_cast<std::uint32_t>(candidate) : 0;
    notify(listener, "DATA_CSIZE", &record.csize);

    const std::uint32_t length = compressed ? record.csize : record.size;
    output.resize(position + length);
    const bool written = output.write(position, compressed ? buffer.get() : bytes, length);
    entry.file->release();
    position += length;
    return written;
}

bool storeEntryData(ArchiveOutput& output, PlannedEntry& entry, std::uint32_t& position, BuildListener* listener)
{
    if (entry.record.size != 0)
        return storeBlock(output, entry, position, listener);
    entry.record.csize = 0;
    notify(listener, "DATA_SIZE", &entry.record.size);
    notify(listener, "DATA_CSIZE", &entry.record.csize);
    return true;
}

} // namespace

void ArchiveYRA2::write(const std::string& archivePath, const std::map<std::string, FileRef>& files,
                        BuildListener* listener)
{
    std::vector<PlannedEntry> entries;
    entries.reserve(files.size());
    notify(listener, "DIR_STARTED", nullptr);
    std::uint64_t directory = 0;
    std::uint64_t data = 0;
    for (const auto& [key, file] : files) {
        entries.push_back({{key, file->getSize()}, file.get()});
        directory += entries.back().record.storeSize();
        data += entries.back().record.size;
        notify(listener, "DIR", key.c_str());
    }
    // Every block is at most its file's size: an archive that fits raw fits.
    if (headerSize + directory + data > yra::maxOffset)
        return;
    const auto dirSize = static_cast<std::uint32_t>(directory);
    notify(listener, "DIR_FINISHED", &dirSize);

    ArchiveOutput output(archivePath, headerSize + dirSize);
    std::uint8_t* header = output.created() ? output.map(0, headerSize) : nullptr;
    if (!header)
        return;
    yra::writeU32(yra::writeHeaderStart(header, version, static_cast<std::uint32_t>(entries.size())), dirSize);
    output.unmap(header);
    notify(listener, "DATA_STARTED", nullptr);

    std::uint32_t dataPosition = headerSize + dirSize;
    std::uint32_t dirPosition = headerSize;
    for (PlannedEntry& entry : entries) {
        DirectoryEntry& record = entry.record;
        record.offset = dataPosition;
        notify(listener, "DATA_NAME", record.name.c_str());
        if (!storeEntryData(output, entry, dataPosition, listener))
            return;
        notify(listener, "DATA_FINISHED", record.name.c_str());
        const std::uint32_t recordSize = record.storeSize();
        std::uint8_t* view = output.map(dirPosition, recordSize);
        if (!view)
            return;
        record.store(view);
        output.unmap(view);
        dirPosition += recordSize;
    }
    notify(listener, "DATA_FINISHED", nullptr);
    output.finish();
}

} // namespace VFS
