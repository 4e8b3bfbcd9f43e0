#pragma once

#include "platform/win32/win_types.h"

#include <sys/stat.h>

namespace win32 {

// The Windows attributes of a Linux file or folder.
DWORD attributesOf(const struct stat& info);

// A Linux time as a Windows file time.
FILETIME fileTimeOf(const timespec& time);

} // namespace win32
