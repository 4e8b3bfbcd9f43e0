#include "platform/win32/file_attributes.h"

#include "platform/win32/host_attributes.h"
#include "platform/win32/host_path_call.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace win32 {
namespace {

bool inGroup(gid_t group)
{
    if (group == getegid())
        return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    return std::ranges::find(groups, group) != groups.end();
}

// Whether the running user may write the file by its permission bits: the owner's bits when the
// user owns it, else the group's when the user is in its group, else the others'. The superuser may
// write any file.
bool userMayWrite(const struct stat& info)
{
    const uid_t user = geteuid();
    if (user == 0)
        return true;
    if (info.st_uid == user)
        return info.st_mode & S_IWUSR;
    if (inGroup(info.st_gid))
        return info.st_mode & S_IWGRP;
    return info.st_mode & S_IWOTH;
}

} // namespace

bool isReadOnly(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || !userMayWrite(info);
}

DWORD attributesOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return isReadOnly(info) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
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
    struct stat info {};
    const BOOL found = win32::callOnHostPath(lpFileName, [&](const std::string& hostPath) {
        return stat(hostPath.c_str(), &info);
    });
    return found ? win32::attributesOf(info) : INVALID_FILE_ATTRIBUTES;
}
