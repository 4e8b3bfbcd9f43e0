#pragma once

#include "vfs/archive.h"

#include <map>
#include <string>
#include <vector>

// An archive type of the tests: archives are entries of a table in memory,
// keyed by the path they are mounted under.
namespace memory_archive {

struct Entry {
    std::string path;
    std::string content;
};

// The archives that exist, by path; tests fill it before mounting.
std::map<std::string, std::vector<Entry>>& archives();

// The type name of the archive that opened last.
std::string& lastOpenedBy();

// A type named typeName whose archives open the paths in archives() that
// start with prefix ("" for all).
VFS::ArchiveInterface& type(const std::string& typeName, const std::string& prefix);

} // namespace memory_archive
