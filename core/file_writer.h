#pragma once

#include "platform/win32/win_types.h"

#include <cstdint>

namespace core {

// An unbuffered writer of one file, opened fresh (truncated) or for appending. Every
// write goes straight to the system; other processes may read the file meanwhile.
// No operation throws: failures leave their Win32 error code in lastError().
class FileWriter {
public:
    // A closed writer that truncates when opened.
    FileWriter() = default;
    // Stores the mode, then opens path; isOpen() tells whether it opened.
    FileWriter(const char* path, bool append);
    virtual ~FileWriter();

    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Opens path in the writer's mode. An open writer stays on its file and
    // returns true.
    bool open(const char* path);
    // Closes the file when open; returns the system's last error code read
    // after the close, which lastError() then holds too.
    std::uint32_t close();
    // Writes count bytes; returns the number the system reports as written.
    std::uint32_t write(const void* data, std::uint32_t count);
    // True when flushing the file to disk FAILED.
    bool flush();
    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // The file's size as the system last reported it (after opening and after
    // every write).
    std::uint32_t size() const { return fileSize; }
    // The error code of the last operation; 0 after a successful write.
    std::uint32_t lastError() const { return error; }

    // Writes the text without its NUL; a null text writes nothing.
    FileWriter& operator<<(const char* text);
    FileWriter& operator<<(int value);      // "%i"
    FileWriter& operator<<(unsigned value); // "%u"
    FileWriter& operator<<(float value);    // "%.3f"

private:
    FileWriter& writeFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

    HANDLE handle = INVALID_HANDLE_VALUE;
    std::uint32_t fileSize = 0;
    std::uint32_t error = 0;
    bool append = false;
};

} // namespace core
