#pragma once

#include "vfs/archive.h"

#include <map>
#include <string>

namespace VFS {

// The archive type "filesystem": a folder of the disk, listing the files that
// lie directly in it (subfolders are not entered).
class ArchiveFS : public Archive {
public:
    // Accepts an existing folder that can be made the current directory.
    bool open(const std::string& path) override;
    // Reports every file of the folder, each under the folder, a backslash and its name.
    void enumerate(FileEnumerator* receiver) override;
    // A file of the disk by its own path, whether in the folder or not; not indexed.
    FileRef openFile(const std::string& path) override;

    static ArchiveInterface& getInterface();

private:
    std::string folder;  // as given to open; relative paths follow the current directory
};

} // namespace VFS
