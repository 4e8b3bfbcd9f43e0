#pragma once

// Console variables as text: the lines that cvarWriteAll writes are what cvarLoad reads.
//
//     name<TAB>value<TAB><TAB>// description<LF>       (a string value stands in double quotes)

#include <cstdint>

class Lexer;

// Size of the buffer that cvarWriteAll writes into.
inline constexpr std::uint32_t cvarWriteAllCapacity = 131072;

// Writes one line for every variable, in name order, whose flags share a bit with `mask`; the value is
// the second one of a variable loaded twice (the value from before that load), else the current one.
// *text points into a buffer shared by all calls, valid until the next call, with no terminating zero
// byte; *length is its size. Returns false, leaving *text and *length alone, once a load has failed,
// and when the lines would not fit the buffer.
bool cvarWriteAll(std::uint32_t mask, char** text, std::uint32_t* length);

// Reads pairs of a name and a value from a lexer with a text loaded. An unknown name skips the rest of
// its line. A pair that does not start with a name ends the load and makes cvarWriteAll refuse from
// then on. Always returns 1.
int cvarLoad(Lexer* lexer);
