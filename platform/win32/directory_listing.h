#pragma once

#include <string>
#include <vector>

namespace win32 {

// The names in a Linux folder, "." and ".." included, sorted by their bytes so that every run sees the
// same order. False (with errno set) when the folder cannot be read.
bool readDirectoryNames(const std::string& hostFolder, std::vector<std::string>& names);

} // namespace win32
