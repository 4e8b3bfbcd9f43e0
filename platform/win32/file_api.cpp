/*
 * Carries out the Windows file calls on Linux descriptors and turns host failures into Windows
 * last errors. CreateFileA yields a handle for a pipe or a file, and the later calls look the
 * object up again by that handle. Reads, writes and flushes go through IoObject, while the size,
 * information and pointer calls ask for a FileObject because they need its descriptor. The steps
 * that reading and writing share sit in transfer, and those of the two calls that describe an open
 * file in statOf.
 */
#include "platform/win32/file_api.h"

#include "platform/win32/host_attributes.h"
#include "platform/win32/host_error.h"
#include "platform/win32/io_object.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "platform/win32/pipe_client.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The object of a handle that was opened with the access a call needs; null with the last error set.
std::shared_ptr<win32::IoObject> ioObjectFor(HANDLE handle, bool (win32::IoObject::*hasAccess)() const)
{
    // The access test comes in as a member pointer: reads pass mayRead, writes mayWrite. A failed
    // lookup skips the test and goes back as null.
    auto object = win32::findHandleOf<win32::IoObject>(handle);
    if (object && !((*object).*hasAccess)()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return object;
}

// Moves bytes through the handle's object; the count moved goes to the caller's counter when given.
template <typename Move>
BOOL transfer(HANDLE handle, LPDWORD moved, bool (win32::IoObject::*hasAccess)() const, Move move)
{
    // Zeroed before any check, so that a refused or failed call leaves 0 in the counter and not a
    // stale number.
    if (moved != nullptr)
        *moved = 0;
    // This shared pointer keeps the object alive for the whole move, even if another thread closes
    // the handle meanwhile.
    const auto object = ioObjectFor(handle, hasAccess);
    if (!object)
        return FALSE;
    const ssize_t count = move(*object);
    // Only a negative count is a failure; 0 passes as success, which is how a read at the end of a
    // file shows.
    if (count < 0) {
        win32::setLastErrorFromErrno();
        return FALSE;
    }
    if (moved != nullptr)
        *moved = static_cast<DWORD>(count);
    return TRUE;
}

// The host's description of the file a handle has open; false with the last error set.
bool statOf(HANDLE handle, struct stat& info)
{
    const auto file = win32::findHandleOf<win32::FileObject>(handle);
    if (!file)
        return false;
    if (fstat(file->descriptor(), &info) != 0) {
        win32::setLastErrorFromErrno();
        return false;
    }
    return true;
}

} // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD, HANDLE)
{
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Pipe names are sorted out first, because they must not go through the translation to a host
    // path.
    if (win32::isPipeName(lpFileName))
        return win32::connectPipe(lpFileName, dwDesiredAccess);
    auto file = win32::openFile(win32::toHostPath(lpFileName), dwDesiredAccess, dwShareMode, dwCreationDisposition);
    return file ? win32::addHandle(std::move(file)) : INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead, LPOVERLAPPED)
{
    return transfer(hFile, lpNumberOfBytesRead, &win32::IoObject::mayRead, [&](win32::IoObject& object) {
        return object.readBytes(lpBuffer, nNumberOfBytesToRead);
    });
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED)
{
    const BOOL wrote = transfer(hFile, lpNumberOfBytesWritten, &win32::IoObject::mayWrite, [&](win32::IoObject& object) {
        return object.writeBytes(lpBuffer, nNumberOfBytesToWrite);
    });
    // To transfer a count of 60 out of 100 is a success, so the shortfall is caught here: the
    // counter keeps 60 and the result becomes FALSE.
    if (wrote && lpNumberOfBytesWritten != nullptr && *lpNumberOfBytesWritten < nNumberOfBytesToWrite) {
        // A write that stopped short (a full disk) reports what it wrote and why it stopped.
        win32::setLastErrorFromErrno();
        return FALSE;
    }
    return wrote;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    struct stat info {};
    if (!statOf(hFile, info))
        return INVALID_FILE_SIZE;
    // A size of 5 GiB is 0x140000000, which gives a high part of 1 and a low part of 0x40000000.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (lpFileSizeHigh != nullptr)
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation)
{
    if (lpFileInformation == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat info {};
    if (!statOf(hFile, info))
        return FALSE;
    // All three values are widened to unsigned 64 bits before they are split, so that the shifts
    // by 32 stay within the type. An index of 0x500000007 is reported as high 5 and low 7.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto device = static_cast<std::uint64_t>(info.st_dev);
    const auto index = static_cast<std::uint64_t>(info.st_ino);
    *lpFileInformation = {
        .dwFileAttributes = win32::attributesOf(info),
        .ftCreationTime = win32::fileTimeOf(info.st_ctim),
        .ftLastAccessTime = win32::fileTimeOf(info.st_atim),
        .ftLastWriteTime = win32::fileTimeOf(info.st_mtim),
        // The device number folded to 32 bits: ordinary device numbers fit in them whole.
        .dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32)),
        .nFileSizeHigh = static_cast<DWORD>(size >> 32),
        .nFileSizeLow = static_cast<DWORD>(size),
        .nNumberOfLinks = static_cast<DWORD>(info.st_nlink),
        .nFileIndexHigh = static_cast<DWORD>(index >> 32),
        .nFileIndexLow = static_cast<DWORD>(index),
    };
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    const auto file = win32::findHandleOf<win32::FileObject>(hFile);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // Without a high part the distance is a signed 32-bit value; with one, the two make a signed 64-bit.
    const std::int64_t distance =
        lpDistanceToMoveHigh == nullptr
            ? lDistanceToMove
            : static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                        static_cast<DWORD>(lDistanceToMove));
    // Indexed by the move method, so the order must match FILE_BEGIN 0, FILE_CURRENT 1 and
    // FILE_END 2. The method is unsigned, so one upper bound, tested before the lookup, keeps the
    // index in range.
    constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (dwMoveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A low part of -1 steps back one byte when there is no high part. With a high part of 0 it
    // means 4,294,967,295 bytes forward, since the low half is then taken as unsigned.
    const off_t position = lseek(file->descriptor(), distance, whence[dwMoveMethod]);
    if (position < 0) {
        // The whence value is known to be valid by now, so EINVAL concerns the resulting offset,
        // as when a move of -10 starts at position 4.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : win32::errorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    // The high part is both input and output: it is read for the distance above and overwritten
    // only after the seek has succeeded.
    if (lpDistanceToMoveHigh != nullptr)
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    return static_cast<DWORD>(position);
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    const auto object = win32::findHandleOf<win32::IoObject>(hFile);
    if (!object)
        return FALSE;
    if (object->flush() != 0) {
        win32::setLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}
