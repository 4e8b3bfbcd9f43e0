/*
 * Allocates and frees count blocks with malloc and free, each starting with one use for its first
 * holder.
 */
#include "core/shared_ptr.h"

#include <cstdlib>

namespace shared_ptr_detail {

SharedCount* newCount()
{
    auto* count = static_cast<SharedCount*>(std::malloc(sizeof(SharedCount)));
    if (count)
        *count = SharedCount{1, 0};
    return count;
}

void freeCount(SharedCount* count)
{
    std::free(count);
}

} // namespace shared_ptr_detail
