#pragma once

#include <string>

namespace VFS {

// Saves the process's current directory and sets it again when it goes out of
// scope, whatever the code in between made current.
class SavedCurrentDirectory {
public:
    SavedCurrentDirectory();
    ~SavedCurrentDirectory();

    SavedCurrentDirectory(const SavedCurrentDirectory&) = delete;
    SavedCurrentDirectory& operator=(const SavedCurrentDirectory&) = delete;

    // False when the current directory could not be read: nobody may change
    // it then, as it could not be set again.
    bool saved() const { return !directory.empty(); }

private:
    std::string directory;
};

} // namespace VFS
