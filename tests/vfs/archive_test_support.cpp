/*
 * Gives archive tests their input and reads results back. Files are held in memory under the keys
 * an archive writer receives, and contentOf turns a file into a string to compare. Random bytes
 * come from a fixed seed, so each run sees the same ones.
 */
#include "tests/vfs/archive_test_support.h"

#include "vfs/file_range.h"

#include <algorithm>
#include <random>

namespace archive_test {

StringFile::StringFile(std::string content, std::uint32_t statedSize)
    : File("memory"), content(std::move(content)), statedSize(statedSize)
{
}

const void* StringFile::getData(std::uint32_t offset, std::uint32_t length)
{
    const auto size = static_cast<std::uint32_t>(content.size());
    // Reads are bounded by the real content, not by statedSize.
    return VFS::isReadableRange(size, offset, length) ? content.data() + offset : nullptr;
}

FileMap filesOf(const std::map<std::string, std::string>& contents)
{
    FileMap files;
    for (const auto& [key, content] : contents)
        files[key] = VFS::FileRef(new StringFile(content));
    return files;
}

std::string randomBytes(std::size_t size)
{
    std::mt19937 generator(42);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

std::string contentOf(VFS::File& file)
{
    // Asked first: a folder's file learns its size on disk when it is read.
    const auto* data = static_cast<const char*>(file.getData(0, 0));
    const std::uint32_t size = file.getSize();
    if (size == 0)
        return {};
    // The marker keeps an unreadable file apart from an empty one.
    return data ? std::string(data, size) : "<null>";
}

std::vector<std::string> ArchiveFolder::names() const
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        found.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted for comparison.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace archive_test
