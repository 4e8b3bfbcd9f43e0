/*
 * Checks the binary form of a compiled effect: writing a model, reading it back, and refusing
 * bytes that do not hold together. One effect source is compiled afresh for each test and written
 * to bytes; most tests then cut, damage or extend those bytes and look at the reader's complaint.
 * The header has four-byte fields for the format's mark, its version at 4, the total size at 8 and
 * the checksum at 12. A test that wants to get past the checksum has to recompute it after its
 * last change.
 */
#include "compile_source.h"
#include "platform/d3dx9/effect/compiled_form.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace d3dxfx;

const std::string source = R"(
#include "common.fxh"
float4 tint < float gain = 1.5; > = {1, 0.5, 0.25, 1};
shared int counts[3];
texture map;
sampler mapSampler = sampler_state { Texture = <map>; MagFilter = Point; };
float4 PS() : COLOR { return tex2D(mapSampler, 0) * tint * counts[1]; }
float4 VS(float4 p : POSITION) : POSITION { return Transform(p); }
technique Opaque < bool instanced = true; >
{
    pass P0 < string note = "first"; > { VertexShader = compile vs_3_0 VS(); PixelShader = compile ps_3_0 PS(); ZEnable = false; }
    pass P1 { VertexShader = compile vs_2_0 VS(); }
}
technique Shadowcast { pass { PixelShader = compile ps_2_0 PS(); } }
)";

std::vector<std::uint8_t> compiledBytes()
{
    const d3dx9_testing::Compiled compiled = d3dx9_testing::compile(source);
    EXPECT_EQ(compiled.error, "");
    return writeCompiledForm(compiled.effect.model);
}

// The reader's complaint about the bytes, or "" when it takes them.
std::string refusal(const std::vector<std::uint8_t>& bytes, std::size_t size)
{
    try {
        // The model is dropped, since only the complaint matters. The size is passed separately so
        // that it can be smaller than the vector. An exception of another type is not caught and
        // fails the test.
        readCompiledForm(bytes.data(), size);
        return "";
    } catch (const InvalidCompiledForm& invalid) {
        return invalid.what();
    }
}

// Writes the lowest byte first: 2 becomes 2, 0, 0, 0. All four bytes must already exist.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void fixChecksum(std::vector<std::uint8_t>& bytes)
{
    putWord(bytes, 12, compiledFormChecksum(bytes.data(), bytes.size()));
}

TEST(CompiledForm, TheSameEffectGivesTheSameBytesAndReadsBackWhole)
{
    const std::vector<std::uint8_t> bytes = compiledBytes();
    // The second call compiles again from the source, so equal bytes mean that nothing in them
    // varies between runs.
    EXPECT_EQ(compiledBytes(), bytes);
    const EffectModel model = readCompiledForm(bytes.data(), bytes.size());
    // Writing the model that was read gives the same bytes, so reading loses nothing that the form
    // stores.
    EXPECT_EQ(writeCompiledForm(model), bytes);
    ASSERT_EQ(model.techniques.size(), 2u);
    EXPECT_EQ(model.techniques[0].passes[0].annotations.at(0).text, "first");
    // The sampler, tint and counts, the three globals that PS uses.
    EXPECT_EQ(model.techniques[0].passes[0].pixelShader.constants.size(), 3u);
    // The matrix from the include comes first and tint second, so counts has index 2.
    EXPECT_EQ(model.parameters.at(2).elements, 3u);
    EXPECT_TRUE(model.parameters.at(2).shared);
}

TEST(CompiledForm, EveryTruncationIsRefused)
{
    const std::vector<std::uint8_t> bytes = compiledBytes();
    // Goes from no bytes at all to one byte short, so cuts inside the header are covered too.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_NE(refusal(bytes, size), "") << size;
}

TEST(CompiledForm, RefusesDamagedForeignAndNewerData)
{
    const std::vector<std::uint8_t> good = compiledBytes();
    struct Damage {
        const char* name;
        std::size_t offset;
        const char* complaint;
    };
    // A flipped byte in each part: the header's fields, the string table, the parameters, the
    // techniques.
    for (const Damage& damage : {Damage{"magic", 0, "the data is no compiled effect"},
                                 Damage{"version", 4, "format version"},
                                 Damage{"size", 8, "the header says"},
                                 Damage{"checksum", 12, "the checksum does not match"},
                                 Damage{"strings", 24, "the checksum does not match"},
                                 Damage{"parameters", good.size() / 2, "the checksum does not match"},
                                 Damage{"techniques", good.size() - 3, "the checksum does not match"}}) {
        std::vector<std::uint8_t> bytes = good;
        // Flipping a bit with XOR changes the byte whatever it held. The first three header fields
        // have complaints of their own; damage in the content is reported through the checksum.
        bytes[damage.offset] ^= 0x20;
        EXPECT_NE(refusal(bytes, bytes.size()).find(damage.complaint), std::string::npos) << damage.name;
    }
    std::vector<std::uint8_t> newer = good;
    // The checksum is not recomputed, and the reader still answers with the version.
    putWord(newer, 4, compiledFormVersion + 1);
    EXPECT_EQ(refusal(newer, newer.size()), "format version 2 is not version 1");
    const std::vector<std::uint8_t> foreign = {'D', 'D', 'S', ' ', 124, 0, 0, 0, 7, 16, 0, 0, 0, 0, 0, 0, 1, 2};
    EXPECT_EQ(refusal(foreign, foreign.size()), "the data is no compiled effect");
}

TEST(CompiledForm, InconsistentContentUnderAValidChecksumIsRefusedOrRead)
{
    const std::vector<std::uint8_t> good = compiledBytes();
    // Overwrites each whole word after the header in turn. With a matching checksum the bytes get
    // as far as the reader's checks of the content itself.
    for (std::size_t at = compiledFormHeaderSize; at + 4 <= good.size(); at += 4) {
        for (const std::uint32_t value : {0xFFFFFFFFu, 0x7FFFu, 5u}) {
            std::vector<std::uint8_t> bytes = good;
            putWord(bytes, at, value);
            fixChecksum(bytes);
            // The result is ignored because some values still make a readable effect. What counts
            // is that the reader returns or throws InvalidCompiledForm, whatever the word said.
            refusal(bytes, bytes.size());
        }
    }
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    // The size and the checksum are brought up to date with the added byte, as either would
    // otherwise be reported in place of the bytes left over at the end.
    putWord(trailing, 8, static_cast<std::uint32_t>(trailing.size()));
    fixChecksum(trailing);
    EXPECT_EQ(refusal(trailing, trailing.size()), "bytes follow the last technique");
}

} // namespace
