#include "core/file_replacement.h"

#include "platform/win32/file_api.h"
#include "platform/win32/final_path.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"

#include <cerrno>
#include <cstdio>

namespace core {

namespace {

// The errno that tells a caller why a Win32 file call failed.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

} // namespace

FileReplacement::FileReplacement(const std::string& path)
    : target(win32::finalPath(path)), temporary(target + ".tmp"), temporaryHost(win32::toHostPath(temporary))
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
    // The new file takes the old one's place in one step, within one folder:
    // readers see either the old file or the new one, never a part of either.
    // ReplaceFileA gives it the old file's attributes and refuses a read-only
    // file; a file that is not there yet is simply moved into place.
    committed = ReplaceFileA(target.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr) ||
                (GetLastError() == ERROR_FILE_NOT_FOUND &&
                 MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING));
    if (!committed)
        errno = errnoOf(GetLastError());
    return committed;
}

} // namespace core
