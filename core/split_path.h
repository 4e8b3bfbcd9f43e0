#pragma once

#include <string>

namespace QEL {

// Cuts a path into its folder (up to and including the last '/' or '\'), its bare name and
// its extension (from the last '.' of the part after the folder, dot included). Each output
// may be null; folder + name + extension always rebuild the path.
void splitPath(const std::string& path, std::string* dir, std::string* name, std::string* ext);

} // namespace QEL
