#pragma once

#include "core/shared_ptr.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VFS {

// Which file on disk a file's bytes come from. Two files that exist at the same time have different
// identities, so a file written anew and renamed into a path's place is told apart from the one it
// replaced; a file written in place, grown or cut, keeps its identity.
struct FileIdentity {
    std::uint32_t volume;
    std::uint64_t index;

    bool operator==(const FileIdentity&) const = default;
};

// A file inside a mounted archive.
class File {
public:
    explicit File(const std::string& path);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    // Size of the uncompressed contents in bytes.
    virtual std::uint32_t getSize() = 0;

    // The bytes from offset on, length of them (0: up to the end). Null for an
    // empty file, an offset at or past the end, a range past the end, or data
    // that cannot be had. Valid until release, destruction, or a request for
    // another range.
    virtual const void* getData(std::uint32_t offset, std::uint32_t length) = 0;

    // Drops whatever getData holds; the next getData fetches again.
    virtual void release() = 0;

    // The identity of the file on disk that getData reads, from a getData until release (the size
    // getSize then gives is that file's); none for a file that is not a file of its own on disk (an
    // archive's entry, which does not change while its archive is mounted), or that cannot be opened.
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }

    // The bare name of a path: what follows its last '/' or '\'.
    static std::string computeName(const std::string& path);

    std::string path;  // as the archive reports it
    std::string name;  // bare name of path
    File* next = nullptr;  // next file reported under the same bare name
};

using FileRef = SharedPtr<File>;

// Receives the files an archive reports.
class FileEnumerator {
public:
    virtual ~FileEnumerator() = default;
    virtual void onFile(const FileRef& file) = 0;
};

} // namespace VFS
