#pragma once

#include <string>

namespace Attr {

// Writes a file through a temporary file beside it, which replaces the file
// only when committed. Whatever fails before that, the old file stays whole,
// and no temporary file is left behind; errno keeps the failure's reason.
class FileReplacement {
public:
    // path is the target in the system's (Windows) form.
    explicit FileReplacement(const char* path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The host path to write the new contents to.
    const std::string& temporaryPath() const { return temporary; }

    // Puts the written temporary file in the target's place.
    bool commit();

private:
    std::string target;
    std::string temporary;
    bool committed = false;
};

} // namespace Attr
