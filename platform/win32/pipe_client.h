#pragma once

// The client end of a named pipe "\\.\pipe\NAME": a Unix stream socket NAME in the user's runtime
// folder ($XDG_RUNTIME_DIR). There is no pipe when that folder is not set.

#include "platform/win32/win_types.h"

#include <string_view>

namespace win32 {

// True for a name of the pipe form, "\\.\pipe\" followed by the pipe's name.
bool isPipeName(std::string_view windowsName);

// Connects to the pipe's server; INVALID_HANDLE_VALUE (ERROR_FILE_NOT_FOUND) when nobody serves it.
HANDLE connectPipe(std::string_view windowsName, DWORD access);

} // namespace win32
