/*
 * Wraps one Win32 file handle, whose value alone tells whether the writer is open. The stream
 * operators all end in write, numbers after being formatted into a stack buffer. Results are kept
 * as a stored size and error code, which the caller has to query.
 */
#include "core/file_writer.h"

#include "platform/win32/file_api.h"
#include "platform/win32/last_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace core {

namespace {

// Large enough for every value of each operator; "%.3f" of the largest float
// takes 43 characters.
constexpr std::size_t formatBufferSize = 64;

} // namespace

// The mode has to be stored first, because open reads it to choose between truncating and
// appending.
FileWriter::FileWriter(const char* path, bool append) : append(append)
{
    open(path);
}

FileWriter::~FileWriter()
{
    close();
}

bool FileWriter::open(const char* path)
{
    if (isOpen())
        return true;
    handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!isOpen()) {
        error = GetLastError();
        return false;
    }
    fileSize = GetFileSize(handle, nullptr);
    // A file opened with OPEN_ALWAYS starts at offset 0, so without this move the first write
    // would overwrite the old contents.
    if (append)
        SetFilePointer(handle, static_cast<LONG>(fileSize), nullptr, FILE_BEGIN);
    return true;
}

std::uint32_t FileWriter::close()
{
    if (isOpen()) {
        CloseHandle(handle);
        // Resetting the handle lets close run twice, as it does when the destructor follows an
        // explicit close.
        handle = INVALID_HANDLE_VALUE;
    }
    error = GetLastError();
    return error;
}

std::uint32_t FileWriter::write(const void* data, std::uint32_t count)
{
    if (!isOpen()) {
        // No system call is made on this path, so the error code is set by hand.
        error = ERROR_INVALID_HANDLE;
        return 0;
    }
    DWORD written = 0;
    // A successful WriteFile need not clear the thread's last error, so success is stored
    // explicitly.
    error = WriteFile(handle, data, count, &written, nullptr) ? ERROR_SUCCESS : GetLastError();
    fileSize = GetFileSize(handle, nullptr);
    return written;
}

bool FileWriter::flush()
{
    return !FlushFileBuffers(handle);
}

FileWriter& FileWriter::operator<<(const char* text)
{
    if (text)
        write(text, static_cast<std::uint32_t>(std::strlen(text)));
    return *this;
}

FileWriter& FileWriter::operator<<(int value)
{
    return writeFormatted("%i", value);
}

FileWriter& FileWriter::operator<<(unsigned value)
{
    return writeFormatted("%u", value);
}

FileWriter& FileWriter::operator<<(float value)
{
    return writeFormatted("%.3f", static_cast<double>(value));
}

FileWriter& FileWriter::writeFormatted(const char* format, ...)
{
    char text[formatBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return *this << text;
}

} // namespace core
