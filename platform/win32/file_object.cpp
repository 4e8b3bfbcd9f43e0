/*
 * Opens Linux files under Windows rules for access, sharing and creation, and moves bytes through
 * the resulting descriptors. openFile checks the request, opens the descriptor, claims the file in
 * the share table and only then empties it if asked; a step that fails sets the last error and
 * returns null. The FileObject it returns holds both the descriptor and the claim.
 */
#include "platform/win32/file_api.h"
#include "platform/win32/host_error.h"
#include "platform/win32/io_object.h"
#include "platform/win32/last_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace win32 {
namespace {

bool knownDisposition(DWORD disposition)
{
    return disposition >= CREATE_NEW && disposition <= TRUNCATE_EXISTING;
}

// OPEN_EXISTING and TRUNCATE_EXISTING add no flag, so a missing file fails with ENOENT. Access
// with neither generic bit still opens as O_RDONLY.
int openFlags(DWORD access, DWORD disposition)
{
    const bool reading = access & GENERIC_READ;
    const bool writing = access & GENERIC_WRITE;
    int flags = O_CLOEXEC | (writing ? (reading ? O_RDWR : O_WRONLY) : O_RDONLY);
    if (disposition == CREATE_NEW)
        flags |= O_CREAT | O_EXCL;
    else if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
        flags |= O_CREAT;
    return flags;
}

// Moves bytes until the count is reached, the step moves nothing (the end of a file) or fails.
template <typename Step>
ssize_t moveAll(std::size_t count, Step step)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t moved = step(done);
        // A signal came before any byte moved, so the same offset is tried again.
        if (moved < 0 && errno == EINTR)
            continue;
        // Bytes already moved outweigh the error: if 4096 of 10000 are written and the disk then
        // fills, the result is 4096, and the caller must notice the short count.
        if (moved < 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        if (moved == 0)
            break;
        done += static_cast<std::size_t>(moved);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

bool IoObject::mayRead() const
{
    return access_ & GENERIC_READ;
}

bool IoObject::mayWrite() const
{
    return access_ & GENERIC_WRITE;
}

ssize_t FileObject::readBytes(void* buffer, std::size_t count)
{
    return moveAll(count, [&](std::size_t done) {
        return ::read(descriptor(), static_cast<char*>(buffer) + done, count - done);
    });
}

ssize_t FileObject::writeBytes(const void* buffer, std::size_t count)
{
    return moveAll(count, [&](std::size_t done) {
        return ::write(descriptor(), static_cast<const char*>(buffer) + done, count - done);
    });
}

int FileObject::flush()
{
    return ::fsync(descriptor());
}

std::shared_ptr<FileObject> openFile(const std::string& hostPath, DWORD access, DWORD shareMode, DWORD disposition)
{
    if (!knownDisposition(disposition) || (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    UniqueFd fd(::open(hostPath.c_str(), openFlags(access, disposition), 0666));
    if (!fd) {
        // EEXIST is picked out here because the general table would turn it into
        // ERROR_ALREADY_EXISTS.
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : pathErrorFromErrno(errno, hostPath));
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        setLastErrorFromErrno();
        return nullptr;
    }
    // Linux opens a folder for reading without complaint, so it has to be refused here.
    if (S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Device and inode identify the file itself, so opens through different paths or hard links
    // meet in the same claim.
    auto claim = claimShare({info.st_dev, info.st_ino}, access, shareMode);
    if (!claim) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    // Emptied only once the share table allowed the open: a refused open leaves the file as it was.
    const bool empties = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (empties && ftruncate(fd.get(), 0) != 0) {
        setLastErrorFromErrno();
        return nullptr;
    }
    return std::make_shared<FileObject>(std::move(fd), access, std::move(claim));
}

} // namespace win32
