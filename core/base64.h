#pragma once

// Base64 (the standard alphabet A-Z, a-z, 0-9, '+', '/' with '=' padding) between byte
// buffers and NUL-terminated text. Both work in one pass over the caller's buffers, allocate
// nothing and never write past the capacity they are given.

#include <cstdint>

namespace QEL {

// Encodes `length` bytes into `destination` as NUL-terminated text. With `wrap` the text
// starts and ends with a line feed and has one after every 76 characters that more text
// follows. Returns 0, or -1 when the text with its NUL needs more than `capacity` bytes
// (the destination's contents are then undefined).
int base64Encode(const std::uint8_t* source, std::uint32_t length, char* destination, std::uint32_t capacity,
                 bool wrap);

// Decodes NUL-terminated text group by group, skipping every character that is neither in
// the alphabet nor '='; the end of the text or a '=' where a group would start ends it.
// Returns 0 and, when `outLength` is given, the number of bytes written; or -1 when the text
// ends inside a group, has '=' as a group's second character, or needs more than `capacity`
// bytes (the bytes that fitted stay written, `outLength` is not written).
int base64Decode(const char* text, std::uint8_t* destination, std::uint32_t capacity, std::uint32_t* outLength);

} // namespace QEL
