#pragma once

// Shared by the archive tests: files held in memory to build archives from,
// a byte-string builder for hand-made archives, and a temporary folder to
// write archives into.

#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"
#include "vfs/file.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace archive_test {

// A file whose bytes are a string. It may state another size than it holds,
// to stand for a file that changed or one too large to hold.
class StringFile : public VFS::File {
public:
    explicit StringFile(std::string content, std::uint32_t statedSize);
    explicit StringFile(std::string content)
        : StringFile(content, static_cast<std::uint32_t>(content.size()))
    {
    }

    std::uint32_t getSize() override { return statedSize; }
    const void* getData(std::uint32_t offset, std::uint32_t length) override;
    void release() override { ++releases; }

    int releases = 0;

private:
    std::string content;
    std::uint32_t statedSize;
};

using FileMap = std::map<std::string, VFS::FileRef>;

// Files by key, each holding its string.
FileMap filesOf(const std::map<std::string, std::string>& contents);

// size bytes that do not compress, the same on every call.
std::string randomBytes(std::size_t size);

// The whole contents of a file as a string; "<null>" when getData gives null
// although the size is not 0.
std::string contentOf(VFS::File& file);

// Little-endian archive bytes written by hand.
class Bytes {
public:
    Bytes& text(const std::string& s)
    {
        bytes += s;
        return *this;
    }
    Bytes& u8(std::uint8_t v)
    {
        bytes += static_cast<char>(v);
        return *this;
    }
    Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    const std::string& str() const { return bytes; }
    std::size_t size() const { return bytes.size(); }

private:
    std::string bytes;
};

// A temporary folder addressed with Windows-form paths.
class ArchiveFolder {
public:
    std::string path(const std::string& name) const { return win32::toDrivePath(folder.host(name)); }
    void write(const std::string& name, const std::string& bytes) const { folder.write(name, bytes); }
    std::string read(const std::string& name) const { return folder.read(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder.host(name)); }
    // The names of the files in the folder, in byte order.
    std::vector<std::string> names() const;
    const TempFolder& temp() const { return folder; }

private:
    TempFolder folder;
};

} // namespace archive_test
