#pragma once

// One source of an effect: a whole file held in memory, with a lexer over it whose read position is
// where the text for the shader compiler begins.

#include "core/data_chunk_reader.h"
#include "core/lexer.h"

#include <string>

class SDDataChunk : public DataChunk {
public:
    SDDataChunk() = default;
    ~SDDataChunk() override { release(); }

    // Holds a copy of `size` bytes and loads the lexer over them under `sourceName` from line 1.
    // False, with an "ERROR" line, when the buffer cannot be allocated.
    bool hold(const void* bytes, std::uint32_t size, const std::string& sourceName);
    // Reads the file of that name through the virtual file system and holds it under `sourceName`.
    // False when there is no such file.
    bool read(const std::string& fileName, const std::string& sourceName);
    // Unloads the lexer and frees the buffer.
    void clear();

    Lexer lexer{0};
    std::string name; // the name the lexer was loaded under: what compile statements look sources up by
};
