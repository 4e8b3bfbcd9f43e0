#pragma once

// Resources compiled into the program, found by type, id and language.

#include "platform/windows/user_types.h"

#include <cstddef>

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;

// Resource types
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCEA(2);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCEA(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCEA(6);
inline const LPCSTR RT_GROUP_ICON = MAKEINTRESOURCEA(14);
inline constexpr WORD RT_BITMAP_ID = 2;
inline constexpr WORD RT_DIALOG_ID = 5;
inline constexpr WORD RT_STRING_ID = 6;
// Icons are kept whole, in the ICO file format, under the group-icon type.
inline constexpr WORD RT_GROUP_ICON_ID = 14;
inline constexpr WORD RT_MANIFEST_ID = 24;

inline constexpr WORD LANG_NEUTRAL = 0;

// One resource of the program: its bytes live as long as the process.
struct ResourceEntry {
    WORD type;
    WORD id;
    WORD language;
    const void* data;
    std::size_t size;
};

// Adds resources to the program's table; a later entry with the same type, id and
// language replaces an earlier one. Called by the program's static initialisers.
void RegisterResource(const ResourceEntry& entry);

HINSTANCE GetModuleHandleA(LPCSTR moduleName);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);

// With size 0, *buffer receives a pointer to the read-only text and the length is returned.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
inline int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size)
{
    return LoadStringW(instance, id, buffer, size);
}
