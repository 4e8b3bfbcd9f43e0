#pragma once

#include <cstdint>
#include <string>

// A byte buffer with a read cursor: reads blocks, fields up to a delimiter and lines
// from memory. It either reads the caller's bytes or holds a buffer of its own made
// by allocate; the destructor frees neither (a derived type that allocates frees its
// buffer in its own destructor, or calls release).
//
// The cursor never moves beyond end: where a read would step past the last byte, the
// chunk is simply at its end.
class DataChunk {
public:
    DataChunk() = default;
    // A reader over the caller's bytes, which stay the caller's.
    DataChunk(const std::uint8_t* data, std::uint32_t size);
    virtual ~DataChunk() = default;

    DataChunk(const DataChunk&) = delete;
    DataChunk& operator=(const DataChunk&) = delete;

    std::uint32_t size() const { return bufferSize; }
    std::uint8_t* data() const { return buffer; }
    bool eof() const { return cursor >= end; }

    // Copies up to n bytes from the cursor to dst; returns how many were copied.
    std::uint32_t read(void* dst, std::uint32_t n);
    // Moves the cursor to the given position; a position past the size is ignored.
    void seek(std::uint32_t position);
    void skip(std::uint32_t n);

    // The index of the first of length bytes of text that is one of the characters
    // of the zero-terminated set; length when there is none.
    static std::uint32_t findFirstOf(std::uint32_t length, const char* text, const char* set);

    // Copies the bytes before the next delimiter (max at most, no terminating zero)
    // to dst and moves past them and the delimiter. A field longer than max is cut
    // there and the cursor stays behind the copied bytes, so the next read goes on
    // with the rest of the field. Returns the number of bytes copied.
    std::uint32_t readUntil(char* dst, std::uint32_t max, const char* delimiters);
    // Moves past the bytes before the next delimiter and the delimiter; returns
    // their number.
    std::uint32_t skipUntil(const char* delimiters);

    // The text up to the next line feed, at most maxLineLength bytes, cut at its first
    // zero byte; a carriage return before the line feed stays unless trim is set, which
    // removes blanks, TABs and carriage returns at both ends. A longer line is cut and
    // its rest is the next line.
    std::string readLine(bool trim);

    // Frees the held buffer, then makes one of size bytes plus a zero byte after them,
    // filled from src unless src is null. Returns the buffer, or null (with the chunk
    // empty) when it cannot be allocated.
    std::uint8_t* allocate(std::uint32_t size, const void* src);
    // Frees the buffer that allocate made (a caller's buffer is only let go); the
    // chunk is then empty.
    void release();

    // All bytes of the chunk, zero bytes included.
    std::string toString() const;

    static constexpr std::uint32_t maxLineLength = 511;

protected:
    std::uint8_t* buffer = nullptr;
    std::uint8_t* cursor = nullptr;
    std::uint8_t* end = nullptr;
    std::uint32_t bufferSize = 0;

private:
    // Whether buffer came from allocate; a reader never frees the caller's bytes.
    bool ownsBuffer = false;

    std::uint32_t bytesLeft() const { return eof() ? 0 : static_cast<std::uint32_t>(end - cursor); }
    // Moves the cursor by n bytes, stopping at end.
    void advance(std::uint32_t n);
    void reset(std::uint8_t* data, std::uint32_t size, bool owned);
};
