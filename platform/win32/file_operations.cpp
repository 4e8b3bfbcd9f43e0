#include "platform/win32/file_api.h"
#include "platform/win32/host_attributes.h"
#include "platform/win32/host_error.h"
#include "platform/win32/host_path_call.h"
#include "platform/win32/io_object.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <vector>

namespace {

bool copyContent(win32::FileObject& from, win32::FileObject& to)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t read = from.readBytes(buffer.data(), buffer.size());
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (to.writeBytes(buffer.data(), static_cast<std::size_t>(read)) != read)
            return false;
    }
}

// Gives the file the permission bits, owner and group of another. Only the superuser may give a
// file away, and a user only to a group of theirs: a change of owner the process may not make is
// left out. The bits come after the owner, whose change may clear set-user-ID and set-group-ID.
bool takeAttributesOf(const std::string& hostPath, const struct stat& model)
{
    const win32::UniqueFd file(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return false;
    if (fchown(file.get(), model.st_uid, model.st_gid) != 0 && errno != EPERM)
        return false;
    return fchmod(file.get(), model.st_mode & 07777) == 0;
}

} // namespace

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    return win32::callOnHostPath(lpPathName, [](const std::string& hostPath) { return mkdir(hostPath.c_str(), 0777); });
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto from = win32::openFile(win32::toHostPath(lpExistingFileName), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (!from)
        return FALSE;
    // The copy holds the new file alone; copying a file onto itself is a sharing violation, not a loss.
    const auto to = win32::openFile(win32::toHostPath(lpNewFileName), GENERIC_WRITE, 0,
                                    bFailIfExists ? CREATE_NEW : CREATE_ALWAYS);
    if (!to)
        return FALSE;
    if (!copyContent(*from, *to)) {
        win32::setLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    bool shared = true;
    const BOOL deleted = win32::callOnHostPath(lpFileName, [&](const std::string& hostPath) {
        struct stat info {};
        if (lstat(hostPath.c_str(), &info) != 0)
            return -1;
        // An open that does not share deletion keeps the file, as on Windows.
        const auto claim = win32::claimShare({info.st_dev, info.st_ino}, DELETE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        shared = claim != nullptr;
        return shared ? unlink(hostPath.c_str()) : -1;
    });
    if (!shared)
        SetLastError(ERROR_SHARING_VIOLATION);
    return deleted;
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    if (lpNewFileName == nullptr || dwFlags != MOVEFILE_REPLACE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string newHostPath = win32::toHostPath(lpNewFileName);
    return win32::callOnHostPath(lpExistingFileName, [&](const std::string& hostPath) {
        return std::rename(hostPath.c_str(), newHostPath.c_str());
    });
}

BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                  DWORD dwReplaceFlags, LPVOID lpExclude, LPVOID lpReserved)
{
    if (lpBackupFileName != nullptr || dwReplaceFlags != 0 || lpExclude != nullptr || lpReserved != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string replacedHostPath;
    struct stat replaced {};
    if (!win32::callOnHostPath(lpReplacedFileName, [&](const std::string& hostPath) {
            replacedHostPath = hostPath;
            return stat(hostPath.c_str(), &replaced);
        }))
        return FALSE;
    if (S_ISDIR(replaced.st_mode) || win32::isReadOnly(replaced)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return win32::callOnHostPath(lpReplacementFileName, [&](const std::string& hostPath) {
        return takeAttributesOf(hostPath, replaced) ? std::rename(hostPath.c_str(), replacedHostPath.c_str()) : -1;
    });
}
