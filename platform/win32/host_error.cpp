/*
 * Translates errno values into Windows error codes and stores them as the last error. The path
 * variants also look at the file system, to tell a missing file from a missing folder. The setters
 * read errno themselves, so they must run before another call can change it.
 */
#include "platform/win32/host_error.h"

#include "platform/win32/last_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace win32 {
namespace {

// Trailing slashes go first, so "/a/b/" asks about "/a" and not "/a/b". A name without a slash
// lies in the current folder, which is taken to exist.
bool folderOfExists(const std::string& hostPath)
{
    std::string folder = hostPath;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const auto slash = folder.rfind('/');
    if (slash == std::string::npos)
        return true;
    // For "/x" the slash is at 0, and one character is kept so that the folder is "/".
    folder.resize(slash == 0 ? 1 : slash);
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

DWORD errorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EPIPE:
    case ECONNRESET:
        return ERROR_NO_DATA;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD pathErrorFromErrno(int error, const std::string& hostPath)
{
    if (error == ENOENT && !folderOfExists(hostPath))
        return ERROR_PATH_NOT_FOUND;
    return errorFromErrno(error);
}

void setLastErrorFromErrno()
{
    SetLastError(errorFromErrno(errno));
}

void setLastErrorFromErrno(const std::string& hostPath)
{
    SetLastError(pathErrorFromErrno(errno, hostPath));
}

} // namespace win32
