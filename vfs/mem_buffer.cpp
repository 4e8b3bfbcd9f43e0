/*
 * Ties the allocator library's blocks to unique_ptr ownership.
 */
#include "vfs/mem_buffer.h"

#include "platform/alloc/velmet.h"

#include <climits>

namespace VFS {

void MemFree::operator()(std::uint8_t* block) const
{
    Mem_Free(block);
}

MemBuffer allocateBuffer(std::uint64_t size)
{
    // Tested before the cast to int, which cannot hold 2147483648.
    if (size > INT_MAX)
        return nullptr;
    return MemBuffer(static_cast<std::uint8_t*>(Mem_Alloc(static_cast<int>(size))));
}

} // namespace VFS
