#include "tests/vfs/archive_test_support.h"

#include "vfs/file_range.h"

namespace archive_test {

StringFile::StringFile(std::string content, std::uint32_t statedSize)
    : File("memory"), content(std::move(content)), statedSize(statedSize)
{
}

const void* StringFile::getData(std::uint32_t offset, std::uint32_t length)
{
    const auto size = static_cast<std::uint32_t>(content.size());
    return VFS::isReadableRange(size, offset, length) ? content.data() + offset : nullptr;
}

FileMap filesOf(const std::map<std::string, std::string>& contents)
{
    FileMap files;
    for (const auto& [key, content] : contents)
        files[key] = VFS::FileRef(new StringFile(content));
    return files;
}

std::string contentOf(VFS::File& file)
{
    // Asked first: a folder's file learns its size on disk when it is read.
    const auto* data = static_cast<const char*>(file.getData(0, 0));
    const std::uint32_t size = file.getSize();
    if (size == 0)
        return {};
    return data ? std::string(data, size) : "<null>";
}

} // namespace archive_test
