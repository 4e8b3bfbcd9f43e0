#pragma once

#include "core/mapped_file.h"
#include "vfs/file.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VFS {

// A file of a folder archive, read through its own mapping of the file on
// disk. The file stays open for reading from the first getData until release,
// so it cannot be written meanwhile.
class FileFS : public File {
public:
    FileFS(const std::string& path, std::uint32_t size);

    // The size from the listing, or from the disk once getData has opened the file.
    std::uint32_t getSize() override { return size; }
    // One view at a time: a request for another range replaces it.
    const void* getData(std::uint32_t offset, std::uint32_t length) override;
    void release() override;
    // The file that getData opened, which a getData after release opens again by its path.
    std::optional<FileIdentity> identity() const override;

private:
    std::unique_ptr<MappedFile> mappedFile;
    std::uint8_t* view = nullptr;
    std::uint32_t viewOffset = 0;
    std::uint32_t viewLength = 0;
    std::uint32_t size;
};

} // namespace VFS
