#pragma once

// The render queue's draw order as one unsigned number per draw: the effect binding's 32-bit key
// above the geometry's 16-bit key. The binding and the geometry each encode their own part here
// and the queue's sort joins the two, so the layout is written once. It lives below every stage
// that uses it: the geometry stage, the lowest of them, may include nothing of the stages above.
//
// Fields, least significant first:
//
//     geometry key   index buffer    the index pool's buffer record (0 without one)
//                    vertex buffer   stream 0's buffer record (0 without streams)
//     binding key    spare           always 0
//                    variant         the low byte of the binding's variant handle
//                    effect          the low byte of the effect's index

#include <cstdint>

namespace SortKey {

// A field of the draw key: `width` bits from bit `shift` on.
struct Field {
    unsigned shift;
    unsigned width;

    constexpr unsigned end() const { return shift + width; }
    constexpr std::uint64_t valueMask() const { return (std::uint64_t{1} << width) - 1; }
    constexpr std::uint64_t mask() const { return valueMask() << shift; }
    // The field's bits of a value (its low `width` bits) in their place.
    constexpr std::uint64_t encode(std::uint64_t value) const { return (value & valueMask()) << shift; }
    constexpr std::uint64_t decode(std::uint64_t key) const { return (key >> shift) & valueMask(); }
};

// The field of `width` bits just above `previous`.
constexpr Field after(Field previous, unsigned width)
{
    return {previous.end(), width};
}

inline constexpr Field indexBuffer{0, 8};
inline constexpr Field vertexBuffer = after(indexBuffer, 8);
inline constexpr Field geometry{indexBuffer.shift, vertexBuffer.end() - indexBuffer.shift};

inline constexpr Field spare = after(geometry, 16);
inline constexpr Field variant = after(spare, 8);
inline constexpr Field effect = after(variant, 8);
inline constexpr Field binding{spare.shift, effect.end() - spare.shift};

static_assert(geometry.width == 16 && binding.width == 32 && binding.end() <= 64);

// A geometry's key: index-buffer key + 256 x vertex-buffer key.
constexpr std::uint16_t geometryKey(std::uint32_t indexBufferKey, std::uint32_t vertexBufferKey)
{
    return static_cast<std::uint16_t>(geometry.decode(indexBuffer.encode(indexBufferKey) |
                                                      vertexBuffer.encode(vertexBufferKey)));
}

// A binding's key from its effect's index and its variant handle (a negative handle gives its low
// byte, 0xFF for -1).
constexpr std::uint32_t bindingKey(std::uint32_t effectIndex, std::int32_t variantHandle)
{
    return static_cast<std::uint32_t>(
        binding.decode(effect.encode(effectIndex) | variant.encode(static_cast<std::uint32_t>(variantHandle))));
}

// The key the queue sorts a draw by: the binding's key above the geometry's.
constexpr std::uint64_t drawKey(std::uint32_t ofBinding, std::uint16_t ofGeometry)
{
    return binding.encode(ofBinding) | geometry.encode(ofGeometry);
}

} // namespace SortKey
