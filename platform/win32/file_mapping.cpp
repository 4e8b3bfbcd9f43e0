/*
 * Gives access to files as shared memory, with mmap behind the Windows mapping calls.
 * CreateFileMappingA settles protection and size and wraps the file in a MappingObject;
 * MapViewOfFile maps a range of it and records the view by its base address; UnmapViewOfFile takes
 * that record back to learn the length. Shared pointers run from view to mapping to file, so the
 * handles may be closed while a view is still in use.
 */
#include "platform/win32/file_mapping.h"

#include "platform/win32/handle_table.h"
#include "platform/win32/host_error.h"
#include "platform/win32/io_object.h"
#include "platform/win32/last_error.h"
#include "platform/win32/mapping_failures.h"
#include "platform/win32/process_wide.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace {

// View offsets must be multiples of this, a stricter rule than mmap's own on 4 KiB pages: 65536 is
// accepted, 4096 is refused.
constexpr DWORD allocationGranularity = 65536;

// Read-only views up to this size are mapped in whole when they are made: a caller maps a file
// to read it, and filling the page tables in one call costs far less than a fault every few
// pages. Larger views (whole archives, of which a caller may read little) fault in on demand.
constexpr std::uint64_t largestPopulatedView = std::uint64_t{64} << 20;

// A read-only view of exactly 64 MiB is still populated, one byte more is not. Writable views are
// never populated, whatever their length.
int populateFlag(bool writing, std::uint64_t length)
{
    return !writing && length <= largestPopulatedView ? MAP_POPULATE : 0;
}

// A mapping keeps its file open (and claimed in the share table) after the file's handle is closed.
class MappingObject : public win32::KernelObject {
public:
    MappingObject(std::shared_ptr<win32::FileObject> file, std::uint64_t size, bool writable)
        : file_(std::move(file)), size_(size), writable_(writable)
    {
    }

    int descriptor() const { return file_->descriptor(); }
    std::uint64_t size() const { return size_; }
    bool writable() const { return writable_; }

private:
    std::shared_ptr<win32::FileObject> file_;
    // Fixed when the mapping is made; views are checked against this value, not against the file's
    // current size.
    std::uint64_t size_;
    bool writable_;
};

// The length is kept because munmap needs it and the caller hands back only the base address.
struct View {
    std::size_t length;
    std::shared_ptr<MappingObject> mapping;
};

// Live views by their base address; each keeps its mapping, and so its file, alive.
class ViewTable {
public:
    void add(void* base, View view)
    {
        const std::lock_guard guard(lock_);
        views_.emplace(base, std::move(view));
    }

    // Finds a view only by its exact base; an address further inside it yields nothing. Lookup and
    // erase share one lock, so of two threads unmapping the same base only one gets the view.
    std::optional<View> remove(const void* base)
    {
        const std::lock_guard guard(lock_);
        const auto found = views_.find(base);
        if (found == views_.end())
            return std::nullopt;
        View view = std::move(found->second);
        views_.erase(found);
        return view;
    }

private:
    std::mutex lock_;
    std::map<const void*, View> views_;
};

ViewTable& viewTable()
{
    return win32::processWide<ViewTable>();
}

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1
// and low 0 give 4 GiB.
std::uint64_t combine(DWORD high, DWORD low)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

template <typename Result>
Result fail(DWORD error, Result result)
{
    SetLastError(error);
    return result;
}

} // namespace

void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo)
{
    *lpSystemInfo = SYSTEM_INFO {};
    lpSystemInfo->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    lpSystemInfo->dwNumberOfProcessors = static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN));
    lpSystemInfo->dwAllocationGranularity = allocationGranularity;
}

HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                          DWORD dwMaximumSizeLow, LPCSTR lpName)
{
    if (win32::mappingCallFails())
        return fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    // SEC_COMMIT is dropped before the comparison, so it may accompany either protection; other
    // extra bits make the call fail.
    const DWORD protection = flProtect & ~SEC_COMMIT;
    if (lpName != nullptr || (protection != PAGE_READONLY && protection != PAGE_READWRITE))
        return fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    auto file = win32::findHandleOf<win32::FileObject>(hFile);
    if (!file)
        return nullptr;
    const bool writable = protection == PAGE_READWRITE;
    // Read access is needed even for a writable mapping, since the views are always mapped with
    // PROT_READ.
    if (!file->mayRead() || (writable && !file->mayWrite()))
        return fail<HANDLE>(ERROR_ACCESS_DENIED, nullptr);

    struct stat info {};
    if (fstat(file->descriptor(), &info) != 0) {
        win32::setLastErrorFromErrno();
        return nullptr;
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t asked = combine(dwMaximumSizeHigh, dwMaximumSizeLow);
    // An asked size of 0 stands for the whole file as it is now.
    const std::uint64_t size = asked == 0 ? fileSize : asked;
    // mmap would map an empty file or reach past the end of a read-only one; Windows refuses both.
    if (size == 0)
        return fail<HANDLE>(ERROR_FILE_INVALID, nullptr);
    if (size > fileSize) {
        if (!writable)
            return fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        // The file itself grows to the mapping's size: with 100 bytes in it and 4096 asked, it
        // becomes 4096 bytes long, the new part reading as zeros. Touching pages wholly past the
        // end would otherwise raise SIGBUS.
        if (ftruncate(file->descriptor(), static_cast<off_t>(size)) != 0) {
            win32::setLastErrorFromErrno();
            return nullptr;
        }
    }
    return win32::addHandle(std::make_shared<MappingObject>(std::move(file), size, writable));
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                     SIZE_T dwNumberOfBytesToMap)
{
    if (win32::mappingCallFails())
        return fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    auto mapping = win32::findHandleOf<MappingObject>(hFileMappingObject);
    if (!mapping)
        return nullptr;
    const bool writing = dwDesiredAccess & FILE_MAP_WRITE;
    if (writing && !mapping->writable())
        return fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);
    const std::uint64_t offset = combine(dwFileOffsetHigh, dwFileOffsetLow);
    if (offset % allocationGranularity != 0)
        return fail<LPVOID>(ERROR_MAPPED_ALIGNMENT, nullptr);
    // This must come before the subtractions below, which are unsigned and would wrap for an
    // offset past the end.
    if (offset >= mapping->size())
        return fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);
    // With a mapping of 100,000 bytes and an offset of 65,536, a count of 0 gives a view of 34,464
    // bytes, and a count of 40,000 is refused.
    const std::uint64_t length = dwNumberOfBytesToMap == 0 ? mapping->size() - offset : dwNumberOfBytesToMap;
    if (length > mapping->size() - offset)
        return fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);

    const int protection = PROT_READ | (writing ? PROT_WRITE : 0);
    // MAP_SHARED makes writes through the view reach the file and other views of it; a private
    // mapping would keep them to itself.
    void* base = mmap(nullptr, length, protection, MAP_SHARED | populateFlag(writing, length), mapping->descriptor(),
                      static_cast<off_t>(offset));
    if (base == MAP_FAILED) {
        win32::setLastErrorFromErrno();
        return nullptr;
    }
    viewTable().add(base, {static_cast<std::size_t>(length), std::move(mapping)});
    return base;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress)
{
    // The record goes before the memory does. Once unmapped, the address may be given to another
    // thread's new view, and emplace would not replace an old entry still there. The local copy
    // holds the mapping and its file until munmap is done.
    const std::optional<View> view = viewTable().remove(lpBaseAddress);
    if (!view)
        return fail<BOOL>(ERROR_INVALID_ADDRESS, FALSE);
    munmap(const_cast<void*>(lpBaseAddress), view->length);
    return TRUE;
}
