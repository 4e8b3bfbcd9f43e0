/*
 * Holds the tables behind the engine's vertex elements and answers size, offset and search
 * questions about a layout by walking its used elements in order. Sizes are read from the type
 * table by direct index, so a layout must pass isValid before its stride or offsets are computed.
 * No method changes the layout; the computed stride is only returned.
 */
#include "render/geometry/vertex_layout.h"

// A type id serves as the row index, so row n must keep id n; a row inserted midway would shift
// the sizes after it.
const std::array<ElementTypeRow, 17> elementTypes = {{
    {0, D3DDECLTYPE_FLOAT1, 4},
    {1, D3DDECLTYPE_FLOAT2, 8},
    {2, D3DDECLTYPE_FLOAT3, 12},
    {3, D3DDECLTYPE_FLOAT4, 16},
    {4, D3DDECLTYPE_D3DCOLOR, 4},
    {5, D3DDECLTYPE_UBYTE4, 4},
    {6, D3DDECLTYPE_SHORT2, 4},
    {7, D3DDECLTYPE_SHORT4, 8},
    {8, D3DDECLTYPE_UBYTE4N, 4},
    {9, D3DDECLTYPE_SHORT2N, 4},
    {10, D3DDECLTYPE_SHORT4N, 8},
    {11, D3DDECLTYPE_USHORT2N, 4},
    {12, D3DDECLTYPE_USHORT4N, 8},
    {13, D3DDECLTYPE_UDEC3, 4},
    {14, D3DDECLTYPE_DEC3N, 4},
    {15, D3DDECLTYPE_FLOAT16_2, 4},
    {16, D3DDECLTYPE_FLOAT16_4, 8},
}};

const std::array<UsageRow, 8> vertexUsages = {{
    {usagePosition, D3DDECLUSAGE_POSITION},
    {usageNormal, D3DDECLUSAGE_NORMAL},
    {usageColour, D3DDECLUSAGE_COLOR},
    {usageTexCoord, D3DDECLUSAGE_TEXCOORD},
    {usageTangent, D3DDECLUSAGE_TANGENT},
    {usageBinormal, D3DDECLUSAGE_BINORMAL},
    {usageBlendIndices, D3DDECLUSAGE_BLENDINDICES},
    {usageBlendWeight, D3DDECLUSAGE_BLENDWEIGHT},
}};

bool VertexLayout::isValid() const
{
    // Checked first, as the loop would otherwise read past the elements array.
    if (elementCount > maxElements)
        return false;
    for (std::uint32_t i = 0; i < elementCount; ++i) {
        if (elements[i].type >= elementTypes.size() || elements[i].usage >= vertexUsages.size())
            return false;
    }
    return true;
}

std::uint32_t VertexLayout::computeStride() const
{
    return getOffset(elementCount);
}

bool VertexLayout::hasUsage(std::uint32_t usage) const
{
    for (std::uint32_t i = 0; i < elementCount; ++i) {
        if (elements[i].usage == usage)
            return true;
    }
    return false;
}

int VertexLayout::findElement(std::uint32_t usage, std::uint32_t usageIndex) const
{
    for (std::uint32_t i = 0; i < elementCount; ++i) {
        if (elements[i].usage == usage && elements[i].usageIndex == usageIndex)
            return static_cast<int>(i);
    }
    return -1;
}

std::uint32_t VertexLayout::getElementSize(std::uint32_t position) const
{
    // Neither index is checked here.
    return elementTypes[elements[position].type].bytes;
}

std::uint32_t VertexLayout::getOffset(std::uint32_t n) const
{
    std::uint32_t offset = 0;
    // Elements are packed without padding: for FLOAT3, FLOAT3, FLOAT2, n = 2 gives 12 + 12 = 24,
    // and n = 3 gives the stride, 32.
    for (std::uint32_t i = 0; i < n; ++i)
        offset += getElementSize(i);
    return offset;
}

bool VertexLayout::equals(const VertexLayout& other) const
{
    if (stream != other.stream || elementCount != other.elementCount)
        return false;
    // Compared position by position, so the same elements in another order are unequal.
    for (std::uint32_t i = 0; i < elementCount; ++i) {
        const VertexElement& a = elements[i];
        const VertexElement& b = other.elements[i];
        if (a.usage != b.usage || a.type != b.type || a.usageIndex != b.usageIndex)
            return false;
    }
    return true;
}
