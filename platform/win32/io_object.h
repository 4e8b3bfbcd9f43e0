#pragma once

// The objects behind file and pipe handles.

#include "platform/win32/handle_table.h"
#include "platform/win32/share_modes.h"
#include "platform/win32/unique_fd.h"

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace win32 {

// An open host descriptor with the Windows access it was opened for.
class IoObject : public KernelObject {
public:
    IoObject(UniqueFd fd, DWORD access) : fd_(std::move(fd)), access_(access) {}

    int descriptor() const { return fd_.get(); }
    bool mayRead() const;
    bool mayWrite() const;

    // Like read and write: the count moved, or -1 with errno set.
    virtual ssize_t readBytes(void* buffer, std::size_t count) = 0;
    virtual ssize_t writeBytes(const void* buffer, std::size_t count) = 0;
    // 0, or -1 with errno set.
    virtual int flush() = 0;

private:
    UniqueFd fd_;
    DWORD access_;
};

// An open regular file, claimed in the share table for as long as it (or a mapping of it) is open.
class FileObject : public IoObject {
public:
    FileObject(UniqueFd fd, DWORD access, std::shared_ptr<ShareClaim> claim)
        : IoObject(std::move(fd), access), claim_(std::move(claim))
    {
    }

    const std::shared_ptr<ShareClaim>& shareClaim() const { return claim_; }

    // Reads until the count is reached or the file ends; writes everything.
    ssize_t readBytes(void* buffer, std::size_t count) override;
    ssize_t writeBytes(const void* buffer, std::size_t count) override;
    int flush() override;

private:
    std::shared_ptr<ShareClaim> claim_;
};

// Opens a Linux file as CreateFileA would; null with the last error set when it cannot.
std::shared_ptr<FileObject> openFile(const std::string& hostPath, DWORD access, DWORD shareMode, DWORD disposition);

} // namespace win32
