#pragma once

#include "platform/win32/win_types.h"

#include <sys/stat.h>

namespace win32 {

// Whether a file counts as read-only, as Windows' read-only attribute has it: the file has no write
// bit at all, or the running user may not write it by its bits (its owner's, its group's or the
// others', as the user is). The attribute binds everyone on Windows, where the superuser may write
// anything here: a file without any write bit is read-only to the superuser too.
bool isReadOnly(const struct stat& info);

// The Windows attributes of a Linux file or folder.
DWORD attributesOf(const struct stat& info);

// A Linux time as a Windows file time.
FILETIME fileTimeOf(const timespec& time);

} // namespace win32
