#include "vfs/file_yra2.h"

#include "vfs/file_range.h"

#include <zlib.h>

namespace VFS {

namespace {

// Deflate codes at most 258 bytes in two bits: no stream inflates to more
// than this many times its length. A larger stated size is refused before any
// buffer is allocated for it.
constexpr std::uint64_t maxInflateRatio = 1032;

} // namespace

FileYRA2::FileYRA2(const std::string& path, SharedPtr<ArchiveMapping> archive, std::uint32_t offset,
                   std::uint32_t csize, std::uint32_t size)
    : ArchiveEntryFile(path, std::move(archive), offset, size), csize(csize)
{
}

const void* FileYRA2::getData(std::uint32_t from, std::uint32_t length)
{
    if (csize == 0)
        return ArchiveEntryFile::getData(from, length);
    if (!isReadableRange(size, from, length))
        return nullptr;
    if (!inflated)
        inflated = inflate();
    return inflated ? inflated.get() + from : nullptr;
}

void FileYRA2::release()
{
    inflated.reset();
}

MemBuffer FileYRA2::inflate()
{
    // The stream must lie in the archive before its stated size is trusted
    // with an allocation.
    const std::uint8_t* block = archive().range(offset, csize);
    if (!block || size > csize * maxInflateRatio)
        return nullptr;
    MemBuffer buffer = allocateBuffer(size);
    if (!buffer)
        return nullptr;
    uLongf inflatedSize = size;
    if (uncompress(buffer.get(), &inflatedSize, block, csize) != Z_OK || inflatedSize != size)
        return nullptr;
    return buffer;
}

} // namespace VFS
