#pragma once

// A heap byte buffer that knows whether it owns its bytes. Owned bytes come from the
// program's allocator (Mem_Alloc / Mem_Free); a chunk that does not own its bytes is a view on
// memory that belongs to someone else and never frees it. Readers use `data` and `size`.

#include <cstdint>

namespace QEL {

class DataChunk {
public:
    // An owning chunk of `size` bytes with undefined contents.
    explicit DataChunk(std::uint32_t size);
    // An owning chunk of `size` bytes, each set to `fill`.
    DataChunk(std::uint32_t size, std::uint8_t fill);
    // With `owner`, an owning chunk holding a copy of the bytes; without, a view on them.
    DataChunk(const void* bytes, std::uint32_t size, bool owner);
    // A copy of an owning chunk owns a copy of the bytes; a copy of a view is the same view.
    DataChunk(const DataChunk& other);
    DataChunk& operator=(const DataChunk& other);
    virtual ~DataChunk();

    // Null when size is 0. When the allocator cannot supply the bytes, the chunk is empty
    // (data null, size 0), so that no reader indexes into missing memory.
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    bool owner = true;

private:
    // Takes a new allocation of `byteCount` bytes, copied from `bytes` when it is given.
    void allocate(std::uint32_t byteCount, const void* bytes);
    void takeFrom(const DataChunk& other);
    void release();
};

} // namespace QEL
