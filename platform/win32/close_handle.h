#pragma once

#include "platform/win32/win_types.h"

// Closes a file, pipe or file-mapping handle. FALSE with ERROR_INVALID_HANDLE for a handle that is not
// open.
BOOL CloseHandle(HANDLE hObject);
