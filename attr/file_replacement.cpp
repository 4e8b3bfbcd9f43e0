#include "attr/file_replacement.h"

#include "platform/win32/path_translation.h"

#include <cstdio>

namespace Attr {

FileReplacement::FileReplacement(const char* path)
    : target(win32::toHostPath(path)), temporary(target + ".tmp")
{
}

FileReplacement::~FileReplacement()
{
    if (!committed)
        std::remove(temporary.c_str());
}

bool FileReplacement::commit()
{
    committed = std::rename(temporary.c_str(), target.c_str()) == 0;
    return committed;
}

} // namespace Attr
