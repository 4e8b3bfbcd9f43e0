/*
 * Cuts a path at two positions, the start of the name and the start of the extension.
 */
#include "core/split_path.h"

namespace QEL {

void splitPath(const std::string& path, std::string* dir, std::string* name, std::string* ext)
{
    const auto separator = path.find_last_of("/\\");
    const auto nameStart = separator == std::string::npos ? 0 : separator + 1;
    // A dot in the folder starts no extension: in "a.b/c" it is at 1, before nameStart 4, so the
    // name is "c".
    auto dot = path.rfind('.');
    if (dot != std::string::npos && dot < nameStart)
        dot = std::string::npos;
    const auto nameEnd = dot == std::string::npos ? path.size() : dot;

    if (dir != nullptr)
        dir->assign(path, 0, nameStart);
    if (name != nullptr)
        name->assign(path, nameStart, nameEnd - nameStart);
    if (ext != nullptr)
        ext->assign(path, nameEnd);
}

} // namespace QEL
