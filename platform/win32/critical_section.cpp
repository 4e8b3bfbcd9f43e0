/*
 * Runs each critical section as a std::recursive_mutex built in the caller's storage;
 * initialization must come before any other call, and deletion, with no thread holding it, last.
 */
#include "platform/win32/critical_section.h"

#include <new>

namespace {

std::recursive_mutex& mutexOf(LPCRITICAL_SECTION section)
{
    // launder reaches the mutex living in what is declared as bytes.
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(section->storage));
}

} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    ::new (static_cast<void*>(lpCriticalSection->storage)) std::recursive_mutex();
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    mutexOf(lpCriticalSection).lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    mutexOf(lpCriticalSection).unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    mutexOf(lpCriticalSection).~recursive_mutex();
}
