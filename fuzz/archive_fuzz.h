#pragma once

#include <cstddef>
#include <cstdint>

// Mounts the bytes as an archive of the type and reads every file it lists:
// whole, by its last byte and past its end. A refused archive or a file that
// reads as null is fine; a read outside what an archive holds is not.
void fuzzArchive(const char* typeName, const std::uint8_t* data, std::size_t size);
