/*
 * Maps small integers to shared kernel objects through one table guarded by one mutex. A lookup
 * hands out its own shared_ptr, so an object in use by one thread outlives a close by another and
 * is destroyed when its last holder lets go. The free functions forward to the table.
 */
#include "platform/win32/handle_table.h"

#include "platform/win32/close_handle.h"
#include "platform/win32/last_error.h"
#include "platform/win32/process_wide.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace win32 {
namespace {

class HandleTable {
public:
    HANDLE add(std::shared_ptr<KernelObject> object)
    {
        const std::lock_guard guard(lock_);
        // The lowest free slot is reused: with handles 1 and 3 open, the next is 2. The value of a
        // closed handle can therefore come to stand for a new object.
        auto free = std::find(slots_.begin(), slots_.end(), nullptr);
        if (free == slots_.end())
            free = slots_.insert(slots_.end(), nullptr);
        *free = std::move(object);
        return handleOf(static_cast<std::size_t>(free - slots_.begin()));
    }

    std::shared_ptr<KernelObject> find(HANDLE handle)
    {
        const std::lock_guard guard(lock_);
        const auto slot = slotOf(handle);
        return slot ? *slot : nullptr;
    }

    // The object leaves the table under the lock, and is destroyed (which may take a while, closing
    // host files) after it is released.
    std::shared_ptr<KernelObject> removeIf(HANDLE handle, bool (*isKind)(const KernelObject*))
    {
        const std::lock_guard guard(lock_);
        const auto slot = slotOf(handle);
        // Kind check and removal happen under one lock, so no other thread can close the handle
        // and refill the slot in between.
        if (!slot || !*slot || !isKind(slot->get()))
            return nullptr;
        return std::exchange(*slot, nullptr);
    }

private:
    // Adding one keeps zero, the null handle, from naming a slot.
    static HANDLE handleOf(std::size_t index) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(index + 1)); }

    // Call with lock_ held and drop the pointer before releasing it, since a growing vector moves
    // its slots.
    std::shared_ptr<KernelObject>* slotOf(HANDLE handle)
    {
        const auto value = reinterpret_cast<std::uintptr_t>(handle);
        if (value == 0 || value > slots_.size())
            return nullptr;
        return &slots_[value - 1];
    }

    std::mutex lock_;
    std::vector<std::shared_ptr<KernelObject>> slots_;
};

HandleTable& handleTable()
{
    return win32::processWide<HandleTable>();
}

} // namespace

HANDLE addHandle(std::shared_ptr<KernelObject> object)
{
    return handleTable().add(std::move(object));
}

std::shared_ptr<KernelObject> findHandle(HANDLE handle)
{
    return handleTable().find(handle);
}

namespace detail {

void reportInvalidHandle()
{
    SetLastError(ERROR_INVALID_HANDLE);
}

bool removeHandleIf(HANDLE handle, bool (*isKind)(const KernelObject*))
{
    if (handleTable().removeIf(handle, isKind))
        return true;
    reportInvalidHandle();
    return false;
}

} // namespace detail
} // namespace win32

// Every object in the table is a KernelObject, so this closes a handle of whatever kind, where
// FindClose takes searches alone.
BOOL CloseHandle(HANDLE hObject)
{
    return win32::closeHandleOf<win32::KernelObject>(hObject) ? TRUE : FALSE;
}
