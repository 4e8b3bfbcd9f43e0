/*
 * Reads blocks, delimited fields and lines from memory through a single cursor. The readers
 * measure against bytesLeft, copy, and then move with advance, which stops at end, so the cursor
 * stays between buffer and end. All the pointers, the size and the ownership flag are set together
 * in reset, which construction, allocate and release share.
 */
#include "core/data_chunk_reader.h"

#include "core/string_utils.h"
#include "platform/alloc/velmet.h"

#include <algorithm>
#include <climits>
#include <cstring>

DataChunk::DataChunk(const std::uint8_t* data, std::uint32_t size)
{
    // The reader never writes through the caller's bytes.
    reset(const_cast<std::uint8_t*>(data), size, false);
}

std::uint32_t DataChunk::read(void* dst, std::uint32_t n)
{
    const std::uint32_t count = std::min(n, bytesLeft());
    // An empty chunk has a null cursor, which memcpy must not be given even for zero bytes.
    if (count != 0)
        std::memcpy(dst, cursor, count);
    advance(count);
    return count;
}

void DataChunk::seek(std::uint32_t position)
{
    // A position equal to the size is accepted and puts the chunk at its end.
    if (position <= bufferSize)
        cursor = buffer + position;
}

void DataChunk::skip(std::uint32_t n)
{
    advance(n);
}

std::uint32_t DataChunk::findFirstOf(std::uint32_t length, const char* text, const char* set)
{
    for (std::uint32_t i = 0; i < length; ++i) {
        // strchr also finds the set's terminating zero, so without the first test every zero byte
        // in the text would count as a delimiter.
        if (text[i] != '\0' && std::strchr(set, text[i]))
            return i;
    }
    return length;
}

std::uint32_t DataChunk::readUntil(char* dst, std::uint32_t max, const char* delimiters)
{
    const std::uint32_t left = bytesLeft();
    const std::uint32_t field = findFirstOf(left, reinterpret_cast<const char*>(cursor), delimiters);
    const std::uint32_t count = std::min(field, max);
    if (count != 0)
        std::memcpy(dst, cursor, count);
    // With "abc,d" and a max of 2, "ab" is copied and the cursor stays on "c"; with a max of 3 or
    // more, "abc" is copied and the comma is passed as well. If no delimiter was found, advance
    // absorbs the extra step.
    advance(count < field ? count : count + 1);
    return count;
}

std::uint32_t DataChunk::skipUntil(const char* delimiters)
{
    const std::uint32_t field = findFirstOf(bytesLeft(), reinterpret_cast<const char*>(cursor), delimiters);
    advance(field + 1);
    return field;
}

std::string DataChunk::readLine(bool trim)
{
    const std::uint32_t left = bytesLeft();
    const auto* text = reinterpret_cast<const char*>(cursor);
    const std::uint32_t toLineFeed = findFirstOf(left, text, "\n");
    const std::uint32_t count = std::min(toLineFeed, maxLineLength);
    std::string line(text, std::find(text, text + count, '\0'));
    // The cursor moves by the uncut length: "ab", NUL, "cd" and a line feed return "ab" but pass
    // all six bytes.
    advance(count < toLineFeed ? count : count + 1);
    if (trim)
        StringUtils::trim(line, true, true);
    return line;
}

std::uint8_t* DataChunk::allocate(std::uint32_t size, const void* src)
{
    // The old buffer is freed before the copy, so src must not point into it.
    release();
    // Mem_Alloc receives an int, and size plus the closing zero must fit in it, so INT_MAX - 1 is
    // the largest size accepted.
    if (size >= static_cast<std::uint32_t>(INT_MAX))
        return nullptr;
    auto* block = static_cast<std::uint8_t*>(Mem_Alloc(static_cast<int>(size) + 1));
    if (!block)
        return nullptr;
    if (src)
        std::memcpy(block, src, size);
    // This zero lies beyond bufferSize, so the read functions never deliver it.
    block[size] = 0;
    reset(block, size, true);
    return buffer;
}

void DataChunk::release()
{
    if (ownsBuffer)
        Mem_Free(buffer);
    // Clearing the ownership flag along with the pointers makes a second release harmless.
    reset(nullptr, 0, false);
}

std::string DataChunk::toString() const
{
    if (!buffer)
        return {};
    return std::string(reinterpret_cast<const char*>(buffer), bufferSize);
}

void DataChunk::advance(std::uint32_t n)
{
    // Limiting the count first, instead of adding and comparing pointers, keeps a huge n from
    // overflowing the cursor.
    cursor += std::min(n, bytesLeft());
}

void DataChunk::reset(std::uint8_t* data, std::uint32_t size, bool owned)
{
    ownsBuffer = owned;
    buffer = data;
    cursor = data;
    // Null data forces the size to 0 as well, so eof holds and bytesLeft gives 0.
    end = data ? data + size : nullptr;
    bufferSize = data ? size : 0;
}
