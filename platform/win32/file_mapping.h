#pragma once

// Mapping files into memory: CreateFileMappingA, MapViewOfFile, UnmapViewOfFile, and GetSystemInfo for
// the allocation granularity that view offsets must keep.

#include "platform/win32/file_api.h"
#include "platform/win32/win_types.h"

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD SEC_COMMIT = 0x08000000;

inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    UINT_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;

// The page size, the number of processors and the allocation granularity, 65536 as on Windows.
void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo);

// A mapping of an open file (unnamed: lpName must be null) of the given size, 0 for the file's size.
// Null when it cannot be made: an empty file (ERROR_FILE_INVALID), a protection the file's access does
// not allow (ERROR_ACCESS_DENIED). A size above the file's grows a file mapped PAGE_READWRITE; a
// PAGE_READONLY mapping cannot reach past the file's end.
HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes, DWORD flProtect,
                          DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName);

// A view of the mapping from an offset that is a multiple of the allocation granularity, of the given
// length (0: to the mapping's end). Null when the view would reach past the mapping's end
// (ERROR_ACCESS_DENIED), the offset is not aligned (ERROR_MAPPED_ALIGNMENT) or writing is asked of a
// read-only mapping (ERROR_ACCESS_DENIED). The view keeps the file claimed until it is unmapped.
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);

// Unmaps the view that MapViewOfFile returned at this address.
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
