#pragma once

#include "platform/win32/win_types.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a file (with
// FILE_ATTRIBUTE_READONLY instead when it has no write bit or the running user may not write it);
// INVALID_FILE_ATTRIBUTES when the path names nothing. A symbolic link answers for its target.
DWORD GetFileAttributesA(LPCSTR lpFileName);
