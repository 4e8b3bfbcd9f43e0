#pragma once

// Little-endian reading of resource bytes that never runs past the end: a read beyond it
// gives zero and marks the reader failed.

#include <cstddef>
#include <cstdint>

namespace winsys {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }
    std::size_t size() const { return size_; }
    const std::uint8_t* data() const { return data_; }

    void seek(std::size_t position)
    {
        if (position > size_)
            ok_ = false;
        else
            pos_ = position;
    }
    void skip(std::size_t count) { seek(pos_ + count); }
    void alignTo(std::size_t boundary) { seek((pos_ + boundary - 1) / boundary * boundary); }

    std::uint8_t u8() { return static_cast<std::uint8_t>(read(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(read(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(read(4)); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    // True when count bytes from position lie inside the data.
    bool holds(std::size_t position, std::size_t count) const { return position <= size_ && count <= size_ - position; }

private:
    std::uint32_t read(std::size_t count)
    {
        if (!ok_ || !holds(pos_, count)) {
            ok_ = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += count;
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace winsys
