#pragma once

// The list type of the device catalog: a block of equal-sized entries that doubles when full.
// A value array copies each entry into its block; a pointer array stores the pointers it is
// given and owns only its block, not what they point to.

#include "platform/win32/win_types.h"

#include <cstdint>

class GrowableArray {
public:
    enum Kind : std::uint32_t { values = 0, pointers = 1 };

    // The pointer kind stores pointer-sized entries whatever size it is given.
    GrowableArray(Kind kind, std::uint32_t entrySize);
    ~GrowableArray();
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    // Stores the entry: the pointer itself for the pointer kind, a copy of entry-size bytes
    // read at the address otherwise. E_FAIL for an entry size of 0; E_OUTOFMEMORY, the array
    // unchanged, when the block cannot grow.
    HRESULT append(const void* entry);
    // The stored pointer for the pointer kind, else the address of the entry; index < count().
    void* at(std::uint32_t index) const;
    // Pointer equality for the pointer kind, byte equality of the entries otherwise.
    bool hasEntry(const void* entry) const;
    // Moves the later entries one place down; index < count().
    void removeAt(std::uint32_t index);
    // Forgets every entry and keeps the block.
    void clear() { count_ = 0; }

    std::uint32_t count() const { return count_; }

    // Typed views of at().
    template <typename T>
    const T& value(std::uint32_t index) const
    {
        return *static_cast<const T*>(at(index));
    }
    template <typename T>
    T* pointer(std::uint32_t index) const
    {
        return static_cast<T*>(at(index));
    }

private:
    std::byte* slot(std::uint32_t index) const { return data_ + static_cast<std::size_t>(index) * entrySize_; }
    bool grow();

    Kind kind_;
    std::byte* data_ = nullptr;
    std::uint32_t entrySize_;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
};
