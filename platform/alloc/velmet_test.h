#pragma once

// Test interface of the allocator library: makes chosen allocations fail so that
// callers' null-allocation paths can be exercised. Failures are armed per thread,
// so allocations of other threads (a GUI toolkit's, for instance) are untouched.
// A failure reaches the caller as null through Mem_Alloc and `new (std::nothrow)`;
// through the ordinary operator new it ends the process (out_of_memory.h).

namespace velmet_test {

// Lets the calling thread's next `successes` allocations succeed, then makes the
// following `failures` allocations return null. The thread's allocations are counted from
// here until stopFailing; failAllocations(0, 0) only counts them.
void failAllocations(long successes, long failures = 1);

// Disarms any failure armed on the calling thread.
void stopFailing();

// Number of allocations that returned null because of an armed failure on this thread.
long failedAllocations();

// Number of allocations the calling thread asked for between failAllocations and stopFailing.
long countedAllocations();

// Counts the blocks of every thread from here on, for liveMemory; a process that never asks pays
// nothing for them. A block handed out before is not counted, and freeing it lowers the counts:
// compare two readings taken after this call.
void countLiveMemory();

// The blocks counted since countLiveMemory and not yet freed, and their usable sizes in bytes (at
// least the sizes asked for).
struct LiveMemory {
    long blocks;
    long bytes;
};
LiveMemory liveMemory();

// Arms failures for the lifetime of the object.
class ScopedAllocationFailure {
public:
    explicit ScopedAllocationFailure(long successes, long failures = 1) { failAllocations(successes, failures); }
    ~ScopedAllocationFailure() { stopFailing(); }
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

} // namespace velmet_test
