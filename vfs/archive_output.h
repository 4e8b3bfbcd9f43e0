#pragma once

#include "core/file_replacement.h"
#include "core/mapped_file.h"

#include <cstdint>
#include <string>

namespace VFS {

// The archive file a writer makes. It is built under a temporary name beside
// its path and takes the path's place only once finished, so an archive the
// writer does not finish leaves no file behind and an older archive at the
// path as it was.
class ArchiveOutput {
public:
    // Creates the new file, size bytes long.
    ArchiveOutput(const std::string& path, std::uint32_t size);

    bool created() const { return !file.error(); }

    // Grows the file to size bytes.
    void resize(std::uint32_t size) { file.resize(size); }

    // Copies length bytes to offset; false when that range cannot be mapped.
    bool write(std::uint32_t offset, const void* bytes, std::uint32_t length);

    // Maps length bytes at offset for the writer to fill; null when it cannot.
    std::uint8_t* map(std::uint32_t offset, std::uint32_t length) { return file.map(offset, length); }
    void unmap(std::uint8_t* view) { file.unmap(view); }

    // Closes the complete archive and puts it at its path; false when it
    // cannot be put there, and then it is removed.
    bool finish();

private:
    // Declared first: the file is closed before an unfinished one is removed.
    core::FileReplacement replacement;
    MappedFile file;
};

} // namespace VFS
