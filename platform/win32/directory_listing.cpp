/*
 * Reads a folder's entry names into a sorted list.
 */
#include "platform/win32/directory_listing.h"

#include <dirent.h>

#include <algorithm>
#include <memory>

namespace win32 {
namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

} // namespace

bool readDirectoryNames(const std::string& hostFolder, std::vector<std::string>& names)
{
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(hostFolder.c_str()));
    if (!directory)
        return false;
    // Cleared only once the folder is open, so a failed call leaves the caller's list as it was.
    names.clear();
    while (const dirent* entry = readdir(directory.get()))
        names.emplace_back(entry->d_name);
    std::sort(names.begin(), names.end());
    return true;
}

} // namespace win32
