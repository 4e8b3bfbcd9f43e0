#pragma once

// Critical sections: a recursive mutex in storage the caller owns, made by InitializeCriticalSection and
// ended by DeleteCriticalSection, so that a section in static storage works before any constructor ran.

#include <cstddef>
#include <mutex>

struct CRITICAL_SECTION {
    alignas(std::recursive_mutex) std::byte storage[sizeof(std::recursive_mutex)];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
