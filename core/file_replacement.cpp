#include "core/file_replacement.h"

#include "platform/win32/path_translation.h"

#include <cerrno>
#include <cstdio>

namespace core {

FileReplacement::FileReplacement(const std::string& path)
    : targetHost(win32::toHostPath(path)), temporary(path + ".tmp"), temporaryHost(win32::toHostPath(temporary))
{
}

FileReplacement::~FileReplacement()
{
    if (committed)
        return;
    // The caller reports why the write failed; removing a temporary file that
    // was never made must not replace that reason.
    const int reason = errno;
    std::remove(temporaryHost.c_str());
    errno = reason;
}

bool FileReplacement::commit()
{
    // A rename within one folder replaces the target in one step: readers see
    // either the old file or the new one, never a part of either.
    committed = std::rename(temporaryHost.c_str(), targetHost.c_str()) == 0;
    return committed;
}

} // namespace core
