#include "fuzz/archive_fuzz.h"

#include "platform/win32/path_translation.h"
#include "vfs/vfs_manager.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One archive file per fuzzing process, rewritten for every input and removed at exit.
struct ScratchFile {
    ScratchFile()
        : path((std::filesystem::temp_directory_path() / ("archive-fuzz-" + std::to_string(getpid()))).string())
    {
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    const std::string path;
};

const std::string& hostPath()
{
    static const ScratchFile scratch;
    return scratch.path;
}

void readFile(VFS::File& file)
{
    const std::uint32_t size = file.getSize();
    const auto* whole = static_cast<const std::uint8_t*>(file.getData(0, 0));
    if (!whole)
        return;
    // A byte of every page and the last one: a read past a mapping faults,
    // one past a heap buffer is seen by the sanitizer.
    volatile std::uint8_t sum = 0;
    for (std::uint32_t i = 0; i < size; i += 4096)
        sum = sum + whole[i];
    const std::uint8_t last = whole[size - 1];
    const auto* tail = static_cast<const std::uint8_t*>(file.getData(size - 1, 1));
    if (!tail || *tail != last || file.getData(size, 0) != nullptr || file.getData(0, size) == nullptr)
        std::abort();
    file.release();
}

} // namespace

void fuzzArchive(const char* typeName, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(hostPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    VFS::VFSManager manager;
    if (!manager.mount(typeName, win32::toDrivePath(hostPath())))
        return;
    for (const auto& [key, files] : *VFS::VFSManager::getFileMap(VFS::VFSManager::kByPath)) {
        for (const VFS::FileRef& file : files)
            readFile(*file);
    }
}
