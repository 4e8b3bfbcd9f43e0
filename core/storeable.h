#pragma once

#include <cstdint>

namespace QEL {

// Base of every record that is written into, and read back from, a byte buffer the
// caller supplies. No bounds travel with the pointers: the caller makes sure that
// storeSize() bytes are writable before store and that a whole record is readable
// before load.
class Storeable {
public:
    virtual ~Storeable() = default;

    // Writes the record at p; returns the pointer just past the last byte written.
    virtual std::uint8_t* store(std::uint8_t* p) const = 0;

    // Reads the record at p; returns the pointer just past the last byte read.
    virtual const std::uint8_t* load(const std::uint8_t* p) = 0;

    // The exact number of bytes store writes for the current contents.
    virtual std::uint32_t storeSize() const = 0;
};

} // namespace QEL
