#pragma once

#include <string>

namespace core {

// Writes a file through a temporary file beside it ("<name>.tmp"), which
// replaces the file only when committed. A file that is a symbolic link is
// written where its links lead, the temporary file beside that file, and the
// links stay. The replaced file keeps its permissions, owner and group; a
// read-only one is not replaced. Whatever fails, an existing file stays whole,
// and no temporary file is left behind; errno keeps the failure's reason
// (EACCES for a read-only file).
class FileReplacement {
public:
    // path is the target in the system's (Windows) form.
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file to write the new contents to, in the system's form for the
    // Win32 calls and as the host path for the C and zlib ones.
    const std::string& temporaryPath() const { return temporary; }
    const std::string& temporaryHostPath() const { return temporaryHost; }

    // Puts the written and closed temporary file in the target's place.
    bool commit();

private:
    // The file written: the path itself, or the end of its links.
    std::string target;
    std::string temporary;
    std::string temporaryHost;
    bool committed = false;
};

} // namespace core
