#pragma once

// Windows-form paths on Linux. The system keeps paths as Windows writes them; everything that hands a
// path to the host (the file calls of this layer, gzopen, fopen, file streams) turns it into a Linux
// path with toHostPath first.

#include <string>
#include <string_view>

namespace win32 {

// Turns a Windows-form narrow path into the Linux path it names:
// - '\' separates folders like '/';
// - the drive "Z:" is the root of the Linux tree ("Z:\home\ann" is "/home/ann"), and a path without
//   a drive stays relative to the current directory;
// - a component that does not exist with its exact case is looked up in its folder without regard to
//   ASCII case, so a folder copied from Windows keeps working. Components past the first one that
//   cannot be found keep their case as given.
std::string toHostPath(std::string_view windowsPath);

// The absolute Linux path a Windows-form path names, as the user finds it on this system: toHostPath's
// answer with the current directory before a relative one ("Configs\proData.xml" in /home/ann/Quorthal
// is "/home/ann/Quorthal/Configs/proData.xml"). Its "." and ".." components stay.
std::string toHostFullPath(std::string_view windowsPath);

// The drive form of an absolute Linux path: "/home/ann" is "Z:\home\ann", "/" is "Z:\".
std::string toDrivePath(std::string_view hostAbsolutePath);

} // namespace win32
