/*
 * Reads a file on disk through a mapping that getData opens on demand, with one view at a time.
 * Repeating a request returns the same pointer, while another range ends the earlier one.
 */
#include "vfs/file_fs.h"

#include "platform/win32/file_api.h"
#include "vfs/file_range.h"

namespace VFS {

FileFS::FileFS(const std::string& path, std::uint32_t size) : File(path), size(size) {}

const void* FileFS::getData(std::uint32_t offset, std::uint32_t length)
{
    if (view) {
        if (viewOffset == offset && viewLength == length)
            return view;
        mappedFile->unmap(view);
        // Reset here because the range check below may return before a new view is set.
        view = nullptr;
    }
    if (!mappedFile) {
        // A file that cannot be opened maps nothing and has the size 0.
        mappedFile.reset(new MappedFile(path, MappedFile::modeRead, 0));
    }
    // The disk's size replaces the listed one before the range is checked against it.
    size = mappedFile->size();
    if (!isReadableRange(size, offset, length))
        return nullptr;
    viewOffset = offset;
    viewLength = length;
    view = mappedFile->map(offset, rangeLength(size, offset, length));
    return view;
}

void FileFS::release()
{
    // Closing the mapped file unmaps its views.
    mappedFile.reset();
    view = nullptr;
}

std::optional<FileIdentity> FileFS::identity() const
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!mappedFile || !mappedFile->fileInformation(information))
        return std::nullopt;
    // Widened before the shift to keep the high half: high 1 and low 2 give 0x100000002.
    return FileIdentity{information.dwVolumeSerialNumber,
                        std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
}

} // namespace VFS
