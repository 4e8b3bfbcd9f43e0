#pragma once

#include "platform/win32/host_error.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"

#include <string>

namespace win32 {

// Runs a Linux call (0 on success, -1 with errno) on the Linux form of a Windows-form path: TRUE, or
// FALSE with the last error set.
template <typename HostCall>
BOOL callOnHostPath(LPCSTR windowsPath, HostCall hostCall)
{
    if (windowsPath == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string hostPath = toHostPath(windowsPath);
    if (hostCall(hostPath) != 0) {
        setLastErrorFromErrno(hostPath);
        return FALSE;
    }
    return TRUE;
}

} // namespace win32
