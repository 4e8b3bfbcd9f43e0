#pragma once

// Windows share modes, kept in a table of the process's own opens: Linux lets every opener read and
// write, so the layer refuses an open that an earlier one's share mode forbids, or whose own share mode
// forbids what an earlier open does.

#include "platform/win32/win_types.h"

#include <sys/types.h>

#include <memory>

namespace win32 {

// One open's entry in the table; the file stays claimed until the last holder lets go (the file handle,
// a mapping made from it, the views of that mapping).
class ShareClaim;

struct FileIdentity {
    dev_t device;
    ino_t inode;
};

// Claims the file for the given access (GENERIC_READ, GENERIC_WRITE, DELETE) under the given share mode
// (FILE_SHARE_*); null when an open of the file already held forbids it.
std::shared_ptr<ShareClaim> claimShare(FileIdentity file, DWORD access, DWORD shareMode);

} // namespace win32
