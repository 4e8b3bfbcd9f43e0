// The draw key's layout: the binding's and the geometry's keys of a few field values, bit for bit,
// and the fields read back from the draw key.

#include "render/common/sort_key.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// One row holds the four inputs and the three keys expected of them. The variant is signed because
// negative handles and complements are valid inputs.
struct KeyRow {
    const char* what;
    std::uint32_t effectIndex;
    std::int32_t variant;
    std::uint32_t indexBuffer;
    std::uint32_t vertexBuffer;
    std::uint32_t bindingKey;
    std::uint16_t geometryKey;
    std::uint64_t drawKey;
};

// The binding key has the effect in its top byte, the variant in the next and zeros below. The
// geometry key has the vertex buffer above the index buffer: 1 * 256 + 3 = 259. The draw key is
// the binding shifted left by 16 bits, with the geometry in the low 16.
const KeyRow keyRows[] = {
    {"all zero", 0, 0, 0, 0, 0, 0, 0},
    {"index buffer 3, vertex buffer 1", 0, 0, 3, 1, 0, 259, 259},
    {"an instantiated variant", 1, 5, 0, 0, 0x01050000, 0, 0x0105'0000'0000},
    {"handle -1 gives 0xFF", 1, -1, 3, 1, 0x01FF0000, 259, 0x01FF'0000'0103},
    {"the complement of linear index 4", 2, ~4, 0, 0, 0x02FB0000, 0, 0x02FB'0000'0000},
    {"only the low bytes count", 0x1FF, 0x105, 0x1FE, 0x102, 0xFF050000, 0x02FE, 0xFF05'0000'02FE},
    {"every field full", 0xFF, 0xFF, 0xFF, 0xFF, 0xFFFF0000, 0xFFFF, 0xFFFF'0000'FFFF},
};

TEST(SortKey, EncodesTheFieldsBitForBitAndReadsThemBack)
{
    for (const KeyRow& row : keyRows) {
        SCOPED_TRACE(row.what);
        const std::uint32_t binding = SortKey::bindingKey(row.effectIndex, row.variant);
        const std::uint16_t geometry = SortKey::geometryKey(row.indexBuffer, row.vertexBuffer);
        const std::uint64_t draw = SortKey::drawKey(binding, geometry);
        EXPECT_EQ(binding, row.bindingKey);
        EXPECT_EQ(geometry, row.geometryKey);
        EXPECT_EQ(draw, row.drawKey);
        EXPECT_EQ(SortKey::effect.decode(draw), row.effectIndex & 0xFF);
        // Decoding gives back the low byte, not the signed input: -1 reads as 0xFF, and ~4, which
        // is 0xFFFFFFFB, as 0xFB.
        EXPECT_EQ(SortKey::variant.decode(draw), std::uint32_t(row.variant) & 0xFF);
        EXPECT_EQ(SortKey::vertexBuffer.decode(draw), row.vertexBuffer & 0xFF);
        EXPECT_EQ(SortKey::indexBuffer.decode(draw), row.indexBuffer & 0xFF);
        // These two fields span whole keys, so a draw key splits back into exactly the two it was
        // made from.
        EXPECT_EQ(SortKey::binding.decode(draw), binding);
        EXPECT_EQ(SortKey::geometry.decode(draw), geometry);
    }
}

} // namespace
