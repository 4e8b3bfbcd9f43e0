#include "platform/win32/file_attributes.h"

#include "platform/win32/host_attributes.h"
#include "platform/win32/host_error.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"

namespace win32 {

DWORD attributesOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

} // namespace win32

DWORD GetFileAttributesA(LPCSTR lpFileName)
{
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string hostPath = win32::toHostPath(lpFileName);
    struct stat info {};
    if (stat(hostPath.c_str(), &info) != 0) {
        win32::setLastErrorFromErrno(hostPath);
        return INVALID_FILE_ATTRIBUTES;
    }
    return win32::attributesOf(info);
}
