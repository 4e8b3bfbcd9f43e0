#pragma once

// Files and pipes through handles: CreateFileA and the calls on the handle it gives.

#include "platform/win32/close_handle.h"
#include "platform/win32/file_attributes.h"
#include "platform/win32/win_types.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
// Overlapped input and output is not offered: the calls take null.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD DELETE = 0x00010000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

// Opens or creates a file (a Windows-form path) or connects to a named pipe ("\\.\pipe\NAME").
// The share mode is honoured among the process's own opens. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);

// Reads up to the count from a file (less only at its end) or what one message of a pipe holds.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
// Writes the bytes to a file, or sends them to a pipe as one message.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);
// The low 32 bits of the size, the high ones into lpFileSizeHigh when given; INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
// What GetFileInformationByHandle reports of an open file. The volume's serial number and the file's
// index tell the file apart from every other file that exists at the same time: a file written anew and
// renamed into a path's place has another index than the file it replaced.
struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};
using LPBY_HANDLE_FILE_INFORMATION = BY_HANDLE_FILE_INFORMATION*;

// The information of the file the handle has open (the file it opened, even after a rename or a
// deletion of its path); FALSE for a handle that is no file or a null pointer.
BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
// Moves the file pointer; returns the low 32 bits of the new position (the high ones into
// lpDistanceToMoveHigh when given), INVALID_SET_FILE_POINTER on failure.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL FlushFileBuffers(HANDLE hFile);

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL DeleteFileA(LPCSTR lpFileName);
// Renames a file, within its folder or to another on the same file system. Of the flags only
// MOVEFILE_REPLACE_EXISTING is offered, and it is required: the new name's file is replaced in one step.
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
// Puts the replacement file in the replaced file's place in one step, with the replaced file's
// attributes: its permission bits, and its owner and group where the process may set them. A
// read-only replaced file (see GetFileAttributesA) is refused with ERROR_ACCESS_DENIED, a missing one
// with ERROR_FILE_NOT_FOUND; either way both files stay as they were. No backup is offered: the
// backup name and the two reserved pointers must be null, and the flags 0.
BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                  DWORD dwReplaceFlags, LPVOID lpExclude, LPVOID lpReserved);
