#pragma once

// Sending and posting messages, and the thread's message queue.

#include "platform/windows/user_types.h"

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The program is built for wide text: the unsuffixed names are the wide calls.
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(window, message, wParam, lParam);
}
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// GetMessageA waits for input from the display when the queue is empty; with no display
// and nothing queued it returns -1 instead of waiting for ever.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);

// The state of a key as of the last key message from the screen taken off the queue: the high
// bit when down, for the virtual key the key was pressed as. Keys let go while the program's window
// was inactive count as up, and keys the screen reported down as it became active count as down.
SHORT GetKeyState(int key);
