#include "vfs/saved_current_directory.h"

#include "platform/win32/current_directory.h"

namespace VFS {

namespace {

// MAX_PATH: enough for the usual directory in one call.
constexpr DWORD usualLength = 260;

} // namespace

SavedCurrentDirectory::SavedCurrentDirectory()
{
    // A longer directory is read again into a buffer of the size the call asks for.
    std::string buffer(usualLength, '\0');
    DWORD length = GetCurrentDirectoryA(usualLength, buffer.data());
    if (length >= usualLength) {
        buffer.assign(length, '\0');
        length = GetCurrentDirectoryA(length, buffer.data());
        if (length >= buffer.size())
            length = 0;  // it grew meanwhile: not saved
    }
    buffer.resize(length);
    directory = std::move(buffer);
}

SavedCurrentDirectory::~SavedCurrentDirectory()
{
    if (saved())
        SetCurrentDirectoryA(directory.c_str());
}

} // namespace VFS
