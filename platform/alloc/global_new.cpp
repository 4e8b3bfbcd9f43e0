// The program's global allocation functions are the allocator library's two
// functions. A null result is passed on: the program is built so that a
// new-expression given null constructs nothing and yields null.

#include "platform/alloc/velmet.h"

#include <climits>
#include <cstddef>
#include <new>

namespace {

void* allocate(std::size_t size) noexcept
{
    return size > static_cast<std::size_t>(INT_MAX) ? nullptr : Mem_Alloc(static_cast<int>(size));
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void operator delete(void* block) noexcept { Mem_Free(block); }
void operator delete[](void* block) noexcept { Mem_Free(block); }
void operator delete(void* block, std::size_t) noexcept { Mem_Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Mem_Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Mem_Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Mem_Free(block); }
