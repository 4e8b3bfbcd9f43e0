#pragma once

#include "core/mapped_file.h"

#include <cstdint>
#include <string>

namespace VFS {

// The archive file a writer makes. An archive the writer does not finish is
// removed again, so that no file misstates what it holds.
class ArchiveOutput {
public:
    // Creates the file at path (emptying an existing one) size bytes long.
    ArchiveOutput(const std::string& path, std::uint32_t size);
    ~ArchiveOutput();

    ArchiveOutput(const ArchiveOutput&) = delete;
    ArchiveOutput& operator=(const ArchiveOutput&) = delete;

    bool created() const { return !file.error(); }

    // Grows the file to size bytes.
    void resize(std::uint32_t size) { file.resize(size); }

    // Copies length bytes to offset; false when that range cannot be mapped.
    bool write(std::uint32_t offset, const void* bytes, std::uint32_t length);

    // Maps length bytes at offset for the writer to fill; null when it cannot.
    std::uint8_t* map(std::uint32_t offset, std::uint32_t length) { return file.map(offset, length); }
    void unmap(std::uint8_t* view) { file.unmap(view); }

    // Closes the complete archive; it stays.
    void finish();

private:
    std::string path;
    MappedFile file;
    bool finished = false;
};

} // namespace VFS
