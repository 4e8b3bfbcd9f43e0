#include "attr/file_replacement.h"

#include "platform/win32/path_translation.h"

#include <cerrno>
#include <cstdio>

namespace Attr {

FileReplacement::FileReplacement(const char* path)
    : target(win32::toHostPath(path)), temporary(target + ".tmp")
{
}

FileReplacement::~FileReplacement()
{
    if (committed)
        return;
    // The caller reports why the save failed; removing a temporary file that
    // was never made must not replace that reason.
    const int reason = errno;
    std::remove(temporary.c_str());
    errno = reason;
}

bool FileReplacement::commit()
{
    committed = std::rename(temporary.c_str(), target.c_str()) == 0;
    return committed;
}

} // namespace Attr
