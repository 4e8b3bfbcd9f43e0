/*
 * Decides whether a new open of a file can coexist with the opens this process already holds.
 * claimShare creates a ShareClaim and asks the one ShareTable to enter it; releasing the last
 * shared_ptr to the claim runs its destructor, which takes the entry out again. One lock covers
 * both the conflict check and the insertion, so two threads cannot both pass the check with
 * conflicting opens.
 */
#include "platform/win32/share_modes.h"

#include "platform/win32/file_api.h"
#include "platform/win32/process_wide.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace win32 {
namespace {

struct Open {
    // Serves only as the key for removal and is not dereferenced.
    const ShareClaim* claim;
    FileIdentity file;
    DWORD access;
    DWORD shareMode;
};

// Each kind of access and the share flag that lets another open have it.
struct AccessShare {
    DWORD access;
    DWORD share;
};
constexpr AccessShare accessShares[] = {
    {GENERIC_READ, FILE_SHARE_READ},
    {GENERIC_WRITE, FILE_SHARE_WRITE},
    {DELETE, FILE_SHARE_DELETE},
};

bool allows(DWORD access, DWORD shareModeOfOther)
{
    return std::all_of(std::begin(accessShares), std::end(accessShares), [&](const AccessShare& pair) {
        // A kind of access that is not requested passes. GENERIC_READ | GENERIC_WRITE against a
        // share mode of FILE_SHARE_READ passes the read row and fails the write row.
        return !(access & pair.access) || (shareModeOfOther & pair.share);
    });
}

bool compatible(const Open& held, DWORD access, DWORD shareMode)
{
    // Both directions count: the held open must tolerate the new access, and the new share mode
    // must tolerate the access already held.
    return allows(access, held.shareMode) && allows(held.access, shareMode);
}

class ShareTable {
public:
    bool add(const ShareClaim* claim, FileIdentity file, DWORD access, DWORD shareMode)
    {
        const std::lock_guard guard(lock_);
        const bool conflict = std::any_of(opens_.begin(), opens_.end(), [&](const Open& held) {
            // Inode numbers are unique only within one device, so both are compared.
            return held.file.device == file.device && held.file.inode == file.inode &&
                   !compatible(held, access, shareMode);
        });
        if (conflict)
            return false;
        opens_.push_back({claim, file, access, shareMode});
        return true;
    }

    void remove(const ShareClaim* claim)
    {
        const std::lock_guard guard(lock_);
        std::erase_if(opens_, [&](const Open& held) { return held.claim == claim; });
    }

private:
    std::mutex lock_;
    std::vector<Open> opens_;
};

ShareTable& shareTable()
{
    return win32::processWide<ShareTable>();
}

} // namespace

class ShareClaim {
public:
    ShareClaim() = default;
    ~ShareClaim() { shareTable().remove(this); }
    ShareClaim(const ShareClaim&) = delete;
    ShareClaim& operator=(const ShareClaim&) = delete;
};

std::shared_ptr<ShareClaim> claimShare(FileIdentity file, DWORD access, DWORD shareMode)
{
    auto claim = std::make_shared<ShareClaim>();
    // A refused claim is destroyed on return; its destructor finds no entry and removes nothing.
    if (!shareTable().add(claim.get(), file, access, shareMode))
        return nullptr;
    return claim;
}

} // namespace win32
