// The program's global allocation functions are the allocator library's two functions. The
// ordinary forms end the process when the allocator has no block to give (see out_of_memory.h),
// so that no string, container or object is ever built in memory that was not had. The nothrow
// forms pass null on, for the callers that test it.

#include "platform/alloc/out_of_memory.h"
#include "platform/alloc/velmet.h"

#include <climits>
#include <cstddef>
#include <new>

namespace {

void* allocate(std::size_t size) noexcept
{
    return size > static_cast<std::size_t>(INT_MAX) ? nullptr : Mem_Alloc(static_cast<int>(size));
}

void* allocateOrEnd(std::size_t size) noexcept
{
    void* block = allocate(size);
    if (block == nullptr)
        velmet::endForLackOfMemory(size);
    return block;
}

} // namespace

void* operator new(std::size_t size) { return allocateOrEnd(size); }
void* operator new[](std::size_t size) { return allocateOrEnd(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void operator delete(void* block) noexcept { Mem_Free(block); }
void operator delete[](void* block) noexcept { Mem_Free(block); }
void operator delete(void* block, std::size_t) noexcept { Mem_Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Mem_Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Mem_Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Mem_Free(block); }
