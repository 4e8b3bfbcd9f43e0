#pragma once

#include "platform/win32/win_types.h"

#include <string>

namespace win32 {

// The Windows error code for a failed Linux call's errno.
DWORD errorFromErrno(int error);

// The same for a call on a path: a missing entry is ERROR_FILE_NOT_FOUND when its folder exists and
// ERROR_PATH_NOT_FOUND when the folder is missing too, as Windows tells them apart.
DWORD pathErrorFromErrno(int error, const std::string& hostPath);

// SetLastError with the Windows code for errno.
void setLastErrorFromErrno();
void setLastErrorFromErrno(const std::string& hostPath);

} // namespace win32
