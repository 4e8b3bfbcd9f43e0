/*
 * Manages a byte buffer that either owns its allocation or refers to outside memory. Owned bytes
 * are obtained through allocate, also when copying, and given back by release; a view just takes
 * over pointer and size.
 */
#include "core/qel_data_chunk.h"

#include "platform/alloc/velmet.h"

#include <climits>
#include <cstring>

namespace QEL {

DataChunk::DataChunk(std::uint32_t size)
{
    allocate(size, nullptr);
}

DataChunk::DataChunk(std::uint32_t size, std::uint8_t fill)
{
    allocate(size, nullptr);
    if (data != nullptr)
        std::memset(data, fill, this->size);
}

DataChunk::DataChunk(const void* bytes, std::uint32_t size, bool owner) : owner(owner)
{
    if (owner) {
        allocate(size, bytes);
    } else if (size != 0) {
        // A view never writes through `data`; it is mutable only for owning chunks' sake.
        data = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
        this->size = size;
    }
}

DataChunk::DataChunk(const DataChunk& other)
{
    takeFrom(other);
}

DataChunk& DataChunk::operator=(const DataChunk& other)
{
    // Without this test, self-assignment would free the bytes it is about to copy.
    if (this != &other) {
        release();
        takeFrom(other);
    }
    return *this;
}

DataChunk::~DataChunk()
{
    release();
}

void DataChunk::allocate(std::uint32_t byteCount, const void* bytes)
{
    data = nullptr;
    size = 0;
    // A count above INT_MAX would not fit the cast to int below, so it leaves the chunk empty, as
    // 0 does.
    if (byteCount == 0 || byteCount > INT_MAX)
        return;
    data = static_cast<std::uint8_t*>(Mem_Alloc(static_cast<int>(byteCount)));
    if (data == nullptr)
        return;
    size = byteCount;
    if (bytes != nullptr)
        std::memcpy(data, bytes, byteCount);
}

void DataChunk::takeFrom(const DataChunk& other)
{
    owner = other.owner;
    if (owner) {
        allocate(other.size, other.data);
    } else {
        data = other.data;
        size = other.size;
    }
}

void DataChunk::release()
{
    // data keeps its old value here, so the caller must replace it or be ending the object.
    if (owner && data != nullptr)
        Mem_Free(data);
}

} // namespace QEL
