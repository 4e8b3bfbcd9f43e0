#pragma once

// The compiled form of an effect: our own binary format, the bytes that CompileEffect gives and
// D3DXCreateEffect reads. Engines keep these bytes in cache files across runs, so the same effect
// always gives the same bytes, and the reader trusts nothing it reads.
//
// Layout, every field a little-endian 32-bit word: a header (magic "ZFXC", format version, total
// size in bytes, zlib CRC-32 of everything after the header), the string table (count, then each
// string as its length and its bytes padded to a word), then the parameters and the techniques,
// naming strings by their index in the table.

#include "platform/d3dx9/effect/effect_model.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace d3dxfx {

inline constexpr std::uint32_t compiledFormMagic = 0x4358465A; // "ZFXC"
inline constexpr std::uint32_t compiledFormVersion = 1;
inline constexpr std::size_t compiledFormHeaderSize = 16;

// The bytes of this effect.
std::vector<std::uint8_t> writeCompiledForm(const EffectModel& model);

// Why compiled bytes were refused.
class InvalidCompiledForm : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The effect of these bytes; InvalidCompiledForm when they are truncated, damaged, foreign, of a
// newer version or inconsistent.
EffectModel readCompiledForm(const std::uint8_t* bytes, std::size_t size);

// The CRC-32 of the bytes after the header, as the header stores it.
std::uint32_t compiledFormChecksum(const std::uint8_t* bytes, std::size_t size);

} // namespace d3dxfx
