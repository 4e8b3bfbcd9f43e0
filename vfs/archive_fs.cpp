/*
 * Presents a disk folder as an archive through the Win32 file functions. open remembers the folder
 * and tests that it can be entered; enumerate enters it again and reports its files one by one.
 * openFile does not use the remembered folder and takes any path to a file.
 */
#include "vfs/archive_fs.h"

#include "core/mapped_file.h"
#include "platform/win32/current_directory.h"
#include "platform/win32/find_files.h"
#include "vfs/archive_type_descriptor.h"
#include "vfs/file_fs.h"
#include "vfs/saved_current_directory.h"

namespace VFS {

namespace {

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so a missing path must be
// ruled out first.
bool isFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isFile(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool ArchiveFS::open(const std::string& path)
{
    folder = path;
    if (!isFolder(GetFileAttributesA(path.c_str())))
        return false;
    const SavedCurrentDirectory saved;
    return saved.saved() && SetCurrentDirectoryA(path.c_str());
}

void ArchiveFS::enumerate(FileEnumerator* receiver)
{
    const SavedCurrentDirectory saved;
    if (!saved.saved() || !SetCurrentDirectoryA(folder.c_str()))
        return;
    WIN32_FIND_DATAA entry;
    // The pattern has no folder, so it lists the current directory set above. On Windows it also
    // matches names without a dot.
    const HANDLE search = FindFirstFileA("*.*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Subfolders, "." and ".." included, are not entered.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        const FileRef file(new FileFS(folder + '\\' + entry.cFileName, entry.nFileSizeLow));
        if (file)
            receiver->onFile(file);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

FileRef ArchiveFS::openFile(const std::string& path)
{
    if (!isFile(GetFileAttributesA(path.c_str())))
        return FileRef();
    // Opening the file proves that it can be read and supplies its size.
    const MappedFile probe(path, MappedFile::modeRead, 0);
    if (probe.error())
        return FileRef();
    return FileRef(new FileFS(path, probe.size()));
}

ArchiveInterface& ArchiveFS::getInterface()
{
    // This type has no writer, so build does nothing.
    static ArchiveTypeDescriptor<ArchiveFS> descriptor("filesystem", nullptr);
    return descriptor;
}

} // namespace VFS
