#pragma once

// Code-page conversion between narrow text and UTF-16.
//
// Linux has no thread code page, so the ANSI code pages (CP_ACP, CP_THREAD_ACP) are UTF-8
// here, the same encoding the file functions use for file-name bytes. The conversions are
// strict: malformed UTF-8 (bad or truncated sequences, overlong forms, encoded surrogates,
// values above U+10FFFF) and unpaired UTF-16 surrogates make the call fail with 0 and
// ERROR_NO_UNICODE_TRANSLATION instead of being replaced, so that no text is silently
// altered on its way to a file.
//
// Both calls follow the Windows protocol: a source length of -1 means "up to and including
// the NUL"; an output size of 0 measures (the result is the length the output needs); an
// output buffer that is too small fails with ERROR_INSUFFICIENT_BUFFER. Lengths count
// elements: bytes for narrow text, UTF-16 code units for wide text.

#include "platform/win32/win_types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

// Narrow text of `codePage` to UTF-16. `flags` is accepted but has no effect: the
// conversion is always strict. Returns the code units written (or needed when
// `wideCapacity` is 0), or 0 with the last error set.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                        int wideCapacity);

// UTF-16 to narrow text of `codePage`. Every character can be represented, so a default
// character is never used: for CP_UTF8 `defaultChar` and `usedDefaultChar` must be null (as
// on Windows); for the ANSI code pages `*usedDefaultChar`, when given, is set to FALSE.
// Returns the bytes written (or needed when `multiByteCapacity` is 0), or 0 with the last
// error set.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                        int multiByteCapacity, LPCSTR defaultChar, BOOL* usedDefaultChar);
