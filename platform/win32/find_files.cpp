/*
 * Serves folder searches from a snapshot. FindFirstFileA splits the pattern, reads the folder's
 * names, fills a record for each match, hands out the first and keeps the list in a FindObject
 * behind a handle. FindNextFileA steps through that list and FindClose takes it out of the handle
 * table. Files created or removed after the first call do not change the results.
 */
#include "platform/win32/find_files.h"

#include "platform/win32/directory_listing.h"
#include "platform/win32/handle_table.h"
#include "platform/win32/host_attributes.h"
#include "platform/win32/host_error.h"
#include "platform/win32/last_error.h"
#include "platform/win32/name_pattern.h"
#include "platform/win32/path_translation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The entries a search found, handed out one by one.
class FindObject : public win32::KernelObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAA> entries) : entries_(std::move(entries)) {}

    // After the last entry this leaves data untouched and goes on returning false.
    bool next(WIN32_FIND_DATAA& data)
    {
        if (position_ == entries_.size())
            return false;
        data = entries_[position_++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAA> entries_;
    std::size_t position_ = 0;
};

WIN32_FIND_DATAA findDataOf(const std::string& name, const struct stat& info)
{
    WIN32_FIND_DATAA data {};
    data.dwFileAttributes = win32::attributesOf(info);
    data.ftCreationTime = win32::fileTimeOf(info.st_ctim);
    data.ftLastAccessTime = win32::fileTimeOf(info.st_atim);
    data.ftLastWriteTime = win32::fileTimeOf(info.st_mtim);
    if (!S_ISDIR(info.st_mode)) {
        // The 64-bit size is split in two: 5368709120 bytes (5 GiB) gives a high part of 1 and a
        // low part of 1073741824. A folder keeps both at zero.
        const auto size = static_cast<std::uint64_t>(info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    // Copies the terminating null too; name and null together must fit the MAX_PATH bytes of
    // cFileName.
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return data;
}

// The pattern's folder (its Linux form) and the name pattern after the last separator.
std::pair<std::string, std::string_view> splitPattern(std::string_view pattern)
{
    const auto separator = pattern.find_last_of("\\/");
    if (separator == std::string_view::npos)
        return {".", pattern};
    // "C:\logs\*.txt" splits into the folder "C:\logs\" and the pattern "*.txt". The separator
    // stays with the folder, so that "\*.txt" still names the root. The returned view points into
    // the caller's pattern and must not outlive it.
    return {win32::toHostPath(pattern.substr(0, separator + 1)), pattern.substr(separator + 1)};
}

} // namespace

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const auto [hostFolder, namePattern] = splitPattern(lpFileName);
    std::vector<std::string> names;
    if (!win32::readDirectoryNames(hostFolder, names)) {
        // ERROR_FILE_NOT_FOUND is kept for a folder that exists but holds no match, so a missing
        // folder, or a file in its place, is reported differently.
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : win32::errorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<WIN32_FIND_DATAA> entries;
    for (const std::string& name : names) {
        if (!win32::matchesNamePattern(name, namePattern))
            continue;
        // A link that leads nowhere is still an entry of the folder.
        struct stat info {};
        const std::string hostPath = hostFolder + "/" + name;
        // stat comes first so that a link shows its target's attributes and size. An entry that
        // vanished since the names were read fails both calls and is left out.
        if (stat(hostPath.c_str(), &info) == 0 || lstat(hostPath.c_str(), &info) == 0)
            entries.push_back(findDataOf(name, info));
    }
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<FindObject>(std::move(entries));
    // Cannot fail: the list was just found not to be empty.
    search->next(*lpFindFileData);
    return win32::addHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    const auto search = win32::findHandleOf<FindObject>(hFindFile);
    if (!search)
        return FALSE;
    if (!search->next(*lpFindFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    return win32::closeHandleOf<FindObject>(hFindFile) ? TRUE : FALSE;
}
