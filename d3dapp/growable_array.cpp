/*
 * Keeps equal-sized entries in one block from Mem_Alloc and moves them to a block twice as large
 * when it is full. The kind set at construction decides whether append, at and hasEntry work on
 * the entry's bytes or on a stored pointer. Entries are copied as raw bytes and no destructor is
 * run for them, so value types must be trivially copyable.
 */
#include "d3dapp/growable_array.h"

#include "platform/alloc/velmet.h"

#include <climits>
#include <cstring>

namespace {

constexpr std::uint32_t firstCapacity = 16;

} // namespace

GrowableArray::GrowableArray(Kind kind, std::uint32_t entrySize)
    : kind_(kind), entrySize_(kind == pointers ? sizeof(void*) : entrySize)
{
}

GrowableArray::~GrowableArray() { Mem_Free(data_); }

bool GrowableArray::grow()
{
    // Capacities run 16, 32, 64 and so on; 64-bit arithmetic keeps the doubling from wrapping
    // before the limits are checked.
    const std::uint64_t capacity = capacity_ == 0 ? firstCapacity : std::uint64_t{capacity_} * 2;
    const std::uint64_t bytes = capacity * entrySize_;
    // Mem_Alloc takes an int, so the byte size may not exceed INT_MAX.
    if (capacity > UINT32_MAX || bytes > INT_MAX)
        return false;
    auto* block = static_cast<std::byte*>(Mem_Alloc(static_cast<int>(bytes)));
    if (!block)
        return false;
    // The old block is freed only after the copy, and a failed allocation returns earlier, so
    // failure leaves the array intact.
    if (count_ > 0)
        std::memcpy(block, data_, static_cast<std::size_t>(count_) * entrySize_);
    Mem_Free(data_);
    data_ = block;
    capacity_ = static_cast<std::uint32_t>(capacity);
    return true;
}

HRESULT GrowableArray::append(const void* entry)
{
    if (entrySize_ == 0)
        return E_FAIL;
    if ((!data_ || count_ + 1 > capacity_) && !grow())
        return E_OUTOFMEMORY;
    // For the pointer kind the address itself is the entry, hence the copy from &entry.
    if (kind_ == pointers)
        std::memcpy(slot(count_), &entry, sizeof entry);
    else
        std::memcpy(slot(count_), entry, entrySize_);
    ++count_;
    return S_OK;
}

void* GrowableArray::at(std::uint32_t index) const
{
    if (kind_ == values)
        return slot(index);
    void* stored = nullptr;
    std::memcpy(&stored, slot(index), sizeof stored);
    return stored;
}

bool GrowableArray::hasEntry(const void* entry) const
{
    for (std::uint32_t i = 0; i < count_; ++i) {
        const bool equal = kind_ == pointers ? at(i) == entry : std::memcmp(slot(i), entry, entrySize_) == 0;
        if (equal)
            return true;
    }
    return false;
}

void GrowableArray::removeAt(std::uint32_t index)
{
    // With the count lowered first, count_ - index is the number of later entries: removing index
    // 1 of 5 moves 3.
    --count_;
    std::memmove(slot(index), slot(index + 1), static_cast<std::size_t>(count_ - index) * entrySize_);
}
