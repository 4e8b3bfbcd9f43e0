#pragma once

// Formatted output with the conventions of the Windows C run-time library, where they differ
// from glibc's:
// - exponents have at least three digits ("%e" of 1.5 is "1.500000e+000");
// - in the wide functions "%s" and "%c" take wide text (WCHAR) and "%S" and "%C" narrow
//   text; in the narrow functions it is the other way round. "%hs"/"%hc" are always narrow,
//   "%ls"/"%lc"/"%ws"/"%wc" always wide. Narrow text is UTF-8, the ANSI code page here.
// Length modifiers follow the C library ("%ld" takes a long), "I64" is also understood; "%n"
// is refused. Infinity and NaN are written as "inf" and "nan".
//
// These are the bounded ("_s") forms: the text with its NUL must fit `size` elements. They
// return the number of elements written without the NUL, or -1 (with the empty text in the
// buffer) when the text does not fit, the format is invalid or an argument cannot be converted.

#include "platform/win32/win_types.h"

#include <cstdarg>
#include <cstddef>

int vsprintf_s(char* buffer, std::size_t size, const char* format, va_list args);
int sprintf_s(char* buffer, std::size_t size, const char* format, ...);

int vswprintf_s(WCHAR* buffer, std::size_t size, const WCHAR* format, va_list args);
int swprintf_s(WCHAR* buffer, std::size_t size, const WCHAR* format, ...);
