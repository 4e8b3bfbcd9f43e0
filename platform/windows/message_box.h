#pragma once

// Message boxes.

#include "platform/windows/user_types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Modal: returns when the user has answered, with the id of the button chosen. The box takes the
// activation while it is up, its owner's top-level window disabled, and the program's messages are
// dispatched meanwhile; then the owner is enabled and active again. A WM_QUIT, or the end of the
// display's input, ends it unanswered: 0, the quit request posted again.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
