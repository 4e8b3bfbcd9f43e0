#pragma once

#include "platform/win32/win_types.h"

inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// The user's documents folder (CSIDL_PERSONAL) in drive form, without a trailing '\', into a buffer of
// MAX_PATH bytes. On Linux that is the XDG documents folder: $XDG_DOCUMENTS_DIR, else the
// XDG_DOCUMENTS_DIR line of ~/.config/user-dirs.dirs, else ~/Documents. E_FAIL when there is no home
// folder (or the path does not fit), E_INVALIDARG for any other folder or no buffer.
HRESULT SHGetFolderPathA(HWND hwndOwner, int nFolder, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
