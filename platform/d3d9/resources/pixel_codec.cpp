/*
 * Converts rows of pixels to and from float texels, guided by a table that says where each format
 * keeps its channels. A row function looks up the layout once, then takes one of two paths for
 * each pixel. Float formats go through decodeFloats or encodeFloats, with half floats converted by
 * hand; the rest are gathered into one 64-bit integer from which channels are shifted and masked.
 * Callers must ask hasTexelCodec first, because the row functions use the lookup's result without
 * testing it.
 */
#include "platform/d3d9/resources/pixel_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace d3d9rt {
namespace {

// A packed channel: its bit position and width inside a pixel of up to 64 bits.
struct Channel {
    unsigned shift = 0;
    // Zero means the format has no such channel: decodeRow then supplies the default and
    // writeChannel adds no bits.
    unsigned bits = 0;
};

// A format of packed unsigned-normalised channels, or of float channels.
struct Layout {
    D3DFORMAT format;
    // Size of one pixel, and the step from one pixel to the next within a row.
    unsigned bytes;
    Channel r, g, b, a;
    bool luminance = false; // r holds the luminance, copied to g and b
    bool halfFloat = false; // channels are 16-bit floats (r, g, b, a in order)
    bool fullFloat = false; // channels are 32-bit floats (r, g, b, a in order)
    // How many of r, g, b, a are stored, in that order; used only when one of the float flags is
    // set.
    unsigned floatChannels = 0;
};

// Each pair is {shift, bits}, counted from the lowest bit of the pixel read lowest byte first. In
// R5G6B5 red is {11, 5}, bits 11 to 15. Compressed, depth and palette formats have no row, so
// hasTexelCodec is false for them.
constexpr std::array layouts{
    Layout{D3DFMT_A8R8G8B8, 4, {16, 8}, {8, 8}, {0, 8}, {24, 8}},
    Layout{D3DFMT_X8R8G8B8, 4, {16, 8}, {8, 8}, {0, 8}, {}},
    Layout{D3DFMT_A8B8G8R8, 4, {0, 8}, {8, 8}, {16, 8}, {24, 8}},
    Layout{D3DFMT_X8B8G8R8, 4, {0, 8}, {8, 8}, {16, 8}, {}},
    Layout{D3DFMT_R8G8B8, 3, {16, 8}, {8, 8}, {0, 8}, {}},
    Layout{D3DFMT_R5G6B5, 2, {11, 5}, {5, 6}, {0, 5}, {}},
    Layout{D3DFMT_X1R5G5B5, 2, {10, 5}, {5, 5}, {0, 5}, {}},
    Layout{D3DFMT_A1R5G5B5, 2, {10, 5}, {5, 5}, {0, 5}, {15, 1}},
    Layout{D3DFMT_A4R4G4B4, 2, {8, 4}, {4, 4}, {0, 4}, {12, 4}},
    Layout{D3DFMT_X4R4G4B4, 2, {8, 4}, {4, 4}, {0, 4}, {}},
    Layout{D3DFMT_A2R10G10B10, 4, {20, 10}, {10, 10}, {0, 10}, {30, 2}},
    Layout{D3DFMT_A2B10G10R10, 4, {0, 10}, {10, 10}, {20, 10}, {30, 2}},
    Layout{D3DFMT_G16R16, 4, {0, 16}, {16, 16}, {}, {}},
    Layout{D3DFMT_A16B16G16R16, 8, {0, 16}, {16, 16}, {32, 16}, {48, 16}},
    Layout{D3DFMT_A8, 1, {}, {}, {}, {0, 8}},
    Layout{D3DFMT_L8, 1, {0, 8}, {}, {}, {}, true},
    Layout{D3DFMT_L16, 2, {0, 16}, {}, {}, {}, true},
    Layout{D3DFMT_A8L8, 2, {0, 8}, {}, {}, {8, 8}, true},
    Layout{D3DFMT_A4L4, 1, {0, 4}, {}, {}, {4, 4}, true},
    Layout{D3DFMT_R16F, 2, {}, {}, {}, {}, false, true, false, 1},
    Layout{D3DFMT_G16R16F, 4, {}, {}, {}, {}, false, true, false, 2},
    Layout{D3DFMT_A16B16G16R16F, 8, {}, {}, {}, {}, false, true, false, 4},
    Layout{D3DFMT_R32F, 4, {}, {}, {}, {}, false, false, true, 1},
    Layout{D3DFMT_G32R32F, 8, {}, {}, {}, {}, false, false, true, 2},
    Layout{D3DFMT_A32B32G32R32F, 16, {}, {}, {}, {}, false, false, true, 4},
};

const Layout* findLayout(D3DFORMAT format)
{
    for (const Layout& layout : layouts) {
        if (layout.format == format)
            return &layout;
    }
    return nullptr;
}

float halfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = std::uint32_t{half & 0x8000u} << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1F;
    const std::uint32_t mantissa = half & 0x3FF;
    // Exponent 0 holds zero and the subnormals, which have no implied leading 1: their value is
    // mantissa * 2^-24. Negating a zero result keeps the sign of -0.
    if (exponent == 0) {
        const float value = std::ldexp(static_cast<float>(mantissa), -24);
        return sign ? -value : value;
    }
    // 112 is the difference of the two exponent biases, 127 - 15. For 0x3C00 the exponent 15
    // becomes 127, which is 1.0. Exponent 31 means infinity or NaN and maps to the float exponent
    // of all ones, with the mantissa kept so that NaN stays NaN.
    const std::uint32_t bits = exponent == 31 ? sign | 0x7F800000u | mantissa << 13
                                              : sign | (exponent + 112) << 23 | mantissa << 13;
    return std::bit_cast<float>(bits);
}

std::uint16_t floatToHalf(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    if (std::isnan(value))
        return static_cast<std::uint16_t>(sign | 0x7E00u);
    const float magnitude = std::fabs(value);
    // 65520 lies halfway between 65504, the largest finite half, and 65536, so from here on values
    // round to infinity.
    if (magnitude >= 65520.0f)
        return static_cast<std::uint16_t>(sign | 0x7C00u);
    // If rounding reaches 1024, the result 0x0400 is already the bit pattern of the smallest
    // normal half, so no carry is needed.
    if (magnitude < 6.103515625e-05f) // below the smallest normal: steps of 2^-24
        return static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(std::nearbyint(magnitude * 16777216.0f)));
    int exponent = 0;
    const float fraction = std::frexp(magnitude, &exponent); // magnitude = fraction * 2^exponent, fraction in [0.5, 1)
    // For 1.5, frexp gives 0.75 and exponent 1, so the mantissa is 0.5 * 1024 = 512 and the biased
    // exponent 15: 0x3E00.
    std::uint32_t mantissa = static_cast<std::uint32_t>(std::nearbyint((fraction * 2.0f - 1.0f) * 1024.0f));
    std::uint32_t biased = static_cast<std::uint32_t>(exponent - 1 + 15);
    // Rounding can fill the mantissa beyond its 10 bits. 1.9999 rounds to 1024, which becomes
    // mantissa 0 with the next exponent, that is 2.0.
    if (mantissa == 1024) {
        mantissa = 0;
        ++biased;
    }
    return static_cast<std::uint16_t>(sign | biased << 10 | mantissa);
}

// The channel must have at least one bit, since max would be 0 otherwise; decodeRow tests this
// before each call. Dividing by max rather than by a power of two makes a full channel exactly 1:
// 31 / 31 for five bits.
float readChannel(std::uint64_t pixel, Channel channel)
{
    const std::uint64_t max = (std::uint64_t{1} << channel.bits) - 1;
    return static_cast<float>((pixel >> channel.shift) & max) / static_cast<float>(max);
}

std::uint64_t writeChannel(float value, Channel channel)
{
    if (channel.bits == 0)
        return 0;
    const std::uint64_t max = (std::uint64_t{1} << channel.bits) - 1;
    // NaN is replaced first because clamp would pass it through, and lround has no defined result
    // for it.
    const float clamped = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    // lround takes halves away from zero: 0.5 in eight bits is 127.5 and is stored as 128.
    return static_cast<std::uint64_t>(std::lround(clamped * static_cast<float>(max))) << channel.shift;
}

Texel decodeFloats(const Layout& layout, const BYTE* pixel)
{
    // Channels beyond floatChannels keep these values, so R32F reads as (r, 0, 0, 1).
    float values[4] = {0, 0, 0, 1};
    for (unsigned i = 0; i < layout.floatChannels; ++i) {
        if (layout.halfFloat) {
            std::uint16_t half;
            // Copied with memcpy because a row of bytes need not be aligned for wider types.
            std::memcpy(&half, pixel + 2 * i, 2);
            values[i] = halfToFloat(half);
        } else {
            std::memcpy(&values[i], pixel + 4 * i, 4);
        }
    }
    return {values[0], values[1], values[2], values[3]};
}

void encodeFloats(const Layout& layout, const Texel& texel, BYTE* pixel)
{
    const float values[4] = {texel.r, texel.g, texel.b, texel.a};
    for (unsigned i = 0; i < layout.floatChannels; ++i) {
        if (layout.halfFloat) {
            const std::uint16_t half = floatToHalf(values[i]);
            std::memcpy(pixel + 2 * i, &half, 2);
        } else {
            // A 32-bit float is stored bit for bit, without the clamp to 0..1 that packed channels
            // get.
            std::memcpy(pixel + 4 * i, &values[i], 4);
        }
    }
}

} // namespace

bool hasTexelCodec(D3DFORMAT format)
{
    return findLayout(format) != nullptr;
}

void decodeRow(D3DFORMAT format, const BYTE* pixels, UINT count, Texel* texels)
{
    const Layout& layout = *findLayout(format);
    for (UINT i = 0; i < count; ++i, pixels += layout.bytes) {
        if (layout.halfFloat || layout.fullFloat) {
            texels[i] = decodeFloats(layout, pixels);
            continue;
        }
        // Bytes are joined lowest first, whatever the host's byte order, which also handles the
        // 3-byte pixels of R8G8B8.
        std::uint64_t pixel = 0;
        for (unsigned byte = 0; byte < layout.bytes; ++byte)
            pixel |= std::uint64_t{pixels[byte]} << (8 * byte);
        Texel& texel = texels[i];
        texel.r = layout.r.bits ? readChannel(pixel, layout.r) : 0.0f;
        texel.g = layout.luminance ? texel.r : layout.g.bits ? readChannel(pixel, layout.g) : 0.0f;
        texel.b = layout.luminance ? texel.r : layout.b.bits ? readChannel(pixel, layout.b) : 0.0f;
        texel.a = layout.a.bits ? readChannel(pixel, layout.a) : 1.0f;
    }
}

void encodeRow(D3DFORMAT format, const Texel* texels, UINT count, BYTE* pixels)
{
    const Layout& layout = *findLayout(format);
    for (UINT i = 0; i < count; ++i, pixels += layout.bytes) {
        if (layout.halfFloat || layout.fullFloat) {
            encodeFloats(layout, texels[i], pixels);
            continue;
        }
        const Texel& texel = texels[i];
        // Luminance weighs the colour channels as the eye does.
        const float red = layout.luminance ? 0.2125f * texel.r + 0.7154f * texel.g + 0.0721f * texel.b : texel.r;
        // A luminance layout has no bits for g and b, so those calls return 0 and only the
        // weighted sum in red is stored. The weights add up to 1, so a grey texel keeps its value.
        // Unused X bits are written as 0.
        const std::uint64_t pixel = writeChannel(red, layout.r) | writeChannel(texel.g, layout.g) |
                                    writeChannel(texel.b, layout.b) | writeChannel(texel.a, layout.a);
        for (unsigned byte = 0; byte < layout.bytes; ++byte)
            pixels[byte] = static_cast<BYTE>(pixel >> (8 * byte));
    }
}

Texel texelOf(DWORD color)
{
    // Split by shifts into the byte order decodeRow expects. 0xFF336699 gives r 0.2, g 0.4, b 0.6
    // and a 1.
    const BYTE bytes[4] = {static_cast<BYTE>(color), static_cast<BYTE>(color >> 8), static_cast<BYTE>(color >> 16),
                           static_cast<BYTE>(color >> 24)};
    Texel texel;
    decodeRow(D3DFMT_A8R8G8B8, bytes, 1, &texel);
    return texel;
}

} // namespace d3d9rt
