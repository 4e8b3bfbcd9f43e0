#pragma once

#include "platform/win32/win_types.h"

// The current directory in drive form ("Z:\home\ann\Games", "Z:\" for the root). Returns its length
// without the NUL when it fits the buffer, else the buffer size it needs (NUL included) and leaves the
// buffer alone; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);

// Changes the current directory to a Windows-form path.
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
