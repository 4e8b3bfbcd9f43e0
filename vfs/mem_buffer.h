#pragma once

#include <cstdint>
#include <memory>

namespace VFS {

struct MemFree {
    void operator()(std::uint8_t* block) const;
};

// A block of the allocator library, given back with Mem_Free.
using MemBuffer = std::unique_ptr<std::uint8_t, MemFree>;

// A block of size bytes from Mem_Alloc; null when none can be had, also for a
// size beyond what the allocator's int can ask for.
MemBuffer allocateBuffer(std::uint64_t size);

} // namespace VFS
