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

// Windows counts 100-nanosecond intervals from 1601-01-01; Linux seconds from 1970-01-01.
FILETIME fileTimeOf(const timespec& time)
{
    constexpr std::int64_t intervalsFrom1601To1970 = 116'444'736'000'000'000;
    const auto intervals = static_cast<std::uint64_t>(intervalsFrom1601To1970 + time.tv_sec * 10'000'000 + time.tv_nsec / 100);
    return {static_cast<DWORD>(intervals), static_cast<DWORD>(intervals >> 32)};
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
