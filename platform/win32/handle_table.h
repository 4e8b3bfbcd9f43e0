#pragma once

// The process's table of kernel objects. A handle is a small integer (the slot number plus one) carried
// in a HANDLE, so that it survives a round trip through 32 bits.

#include "platform/win32/win_types.h"

#include <memory>

namespace win32 {

// What a handle stands for: an open file, a pipe, a search, a file mapping. Its destructor releases
// what it holds on the host.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Enters an object and returns its handle.
HANDLE addHandle(std::shared_ptr<KernelObject> object);

// The object of a handle, or null (with ERROR_INVALID_HANDLE) when the handle is not open or stands for
// another kind of object.
std::shared_ptr<KernelObject> findHandle(HANDLE handle);
template <typename Object>
std::shared_ptr<Object> findHandleOf(HANDLE handle);

// Takes an object of the given kind out of the table; false (with ERROR_INVALID_HANDLE) when the handle
// does not stand for one.
template <typename Object>
bool closeHandleOf(HANDLE handle);

namespace detail {
void reportInvalidHandle();
bool removeHandleIf(HANDLE handle, bool (*isKind)(const KernelObject*));
} // namespace detail

template <typename Object>
std::shared_ptr<Object> findHandleOf(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<Object>(findHandle(handle));
    if (!object)
        detail::reportInvalidHandle();
    return object;
}

template <typename Object>
bool closeHandleOf(HANDLE handle)
{
    return detail::removeHandleIf(handle, [](const KernelObject* object) {
        return dynamic_cast<const Object*>(object) != nullptr;
    });
}

} // namespace win32
