/*
 * Ties a CRITICAL_SECTION's set-up and deletion to one object's lifetime, and pairs each guard's
 * enter with a leave at scope end, early returns included.
 */
#pragma once

// A recursive lock over a Win32 critical section, and the scoped guard that holds it.

#include "platform/win32/critical_section.h"

class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    // Windows does not allow an initialised critical section to be copied or moved.
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter() { EnterCriticalSection(&section_); }
    void leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : section_(section) { section_.enter(); }
    ~CriticalSectionLock() { section_.leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    // The section must outlive the guard.
    CriticalSection& section_;
};
