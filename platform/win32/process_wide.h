#pragma once

#include <cstddef>
#include <new>

namespace win32 {

// The one instance of a process-wide table. It is made on first use and never destroyed, so that
// objects destroyed at exit (a static log closing its pipe) can still use it whatever the order of
// static destruction.
template <typename Table>
Table& processWide()
{
    alignas(Table) static std::byte storage[sizeof(Table)];
    static Table* const instance = ::new (static_cast<void*>(storage)) Table();
    return *instance;
}

} // namespace win32
