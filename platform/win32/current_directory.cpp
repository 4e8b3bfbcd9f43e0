/*
 * Reports and changes the process's working directory, translating between the host path and its
 * drive form.
 */
#include "platform/win32/current_directory.h"

#include "platform/win32/host_error.h"
#include "platform/win32/host_path_call.h"
#include "platform/win32/path_translation.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// getcwd with a null buffer allocates the text with malloc, so free must release it, not delete.
struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

} // namespace

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    const std::unique_ptr<char, FreeDeleter> hostDirectory(getcwd(nullptr, 0));
    if (!hostDirectory) {
        win32::setLastErrorFromErrno();
        return 0;
    }
    const std::string drivePath = win32::toDrivePath(hostDirectory.get());
    const auto length = static_cast<DWORD>(drivePath.size());
    // The length leaves out the NUL: "Z:\" has 3 characters, so a buffer of 3 gets the answer 4
    // and stays untouched, while one of 4 is filled and returns 3.
    if (lpBuffer == nullptr || nBufferLength <= length)
        return length + 1;
    std::memcpy(lpBuffer, drivePath.c_str(), drivePath.size() + 1);
    return length;
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName)
{
    return win32::callOnHostPath(lpPathName, [](const std::string& hostPath) { return chdir(hostPath.c_str()); });
}
