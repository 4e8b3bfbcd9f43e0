#pragma once

#include <string>
#include <string_view>

namespace win32 {

// The Windows-form path that a file written at windowsPath ends up at. A path that names no symbolic
// link is given back as it is. For a symbolic link it is the end of its chain of links, in drive form,
// whether a file is there or not (a dangling link ends at the path its last link names), so that the
// file is written where the links lead and the links stay. A chain that cannot be read to its end (one
// that loops) gives the path back as it is.
std::string finalPath(std::string_view windowsPath);

} // namespace win32
