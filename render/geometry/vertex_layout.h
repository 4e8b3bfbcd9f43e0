#pragma once

// Engine vertex layouts: the elements of one vertex stream in engine terms (engine usages,
// element types whose ids are the Direct3D declaration types), with the tables that map them to
// Direct3D declaration types, usages and byte sizes.

#include "platform/d3d9/d3d9.h"

#include <array>
#include <cstdint>

// Engine usages; their ids differ from the Direct3D ones.
enum VertexUsage : std::uint32_t {
    usagePosition = 0,
    usageNormal = 1,
    usageColour = 2,
    usageTexCoord = 3,
    usageTangent = 4,
    usageBinormal = 5,
    usageBlendIndices = 6,
    usageBlendWeight = 7,
};

struct ElementTypeRow {
    std::uint32_t id;
    D3DDECLTYPE declType;
    std::uint32_t bytes;
};

struct UsageRow {
    std::uint32_t id;
    D3DDECLUSAGE declUsage;
};

// Rows by id: element types 0 to 16, usages 0 to 7.
extern const std::array<ElementTypeRow, 17> elementTypes;
extern const std::array<UsageRow, 8> vertexUsages;

struct VertexElement {
    std::uint32_t usage;      // engine usage id
    std::uint32_t type;       // element type id
    std::uint32_t usageIndex; // index among elements of the same usage
};

struct VertexLayout {
    static constexpr std::uint32_t maxElements = 16;

    std::uint32_t stream;       // Direct3D stream the layout's data is bound to
    std::uint32_t elementCount; // used elements
    VertexElement elements[maxElements];
    std::uint32_t stride; // bytes per vertex, computed at registration

    // Whether the element count, every used element's type and usage lie inside their tables.
    bool isValid() const;
    // The sum of the used elements' sizes.
    std::uint32_t computeStride() const;
    std::uint32_t getElementCount() const { return elementCount; }
    bool hasUsage(std::uint32_t usage) const;
    // The position of the element, or -1.
    int findElement(std::uint32_t usage, std::uint32_t usageIndex) const;
    std::uint32_t getElementType(std::uint32_t position) const { return elements[position].type; }
    std::uint32_t getElementSize(std::uint32_t position) const;
    // The byte offset of element n: the sizes of the elements before it.
    std::uint32_t getOffset(std::uint32_t n) const;
    // Same stream, element count and used elements; the stride is not compared.
    bool equals(const VertexLayout& other) const;
};
