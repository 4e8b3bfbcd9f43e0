// The variant space: a variant's linear index counts through the dimensions' values with the last
// dimension varying fastest.

#include "render/effects/file/effect.h"

// Each value must be below its dimension's count, or two variants could share an index. With value
// counts 3 and 4, the values 2 and 1 give 2 * 4 + 1 = 9.
std::uint32_t Effect::linearIndex(const VariantDesc& desc) const
{
    std::uint32_t linear = 0;
    for (std::int32_t d = 0; d < dimCount; ++d)
        linear = linear * dims[d].valueCount + desc.values[d];
    return linear;
}

std::int32_t Effect::findVariant(const VariantDesc& desc) const
{
    const std::uint32_t linear = linearIndex(desc);
    for (std::int32_t i = 0; i < variantCount; ++i) {
        if (variants[i].linear == linear)
            return i;
    }
    // The complement makes a missing variant negative even at index 0, which becomes -1; 9 becomes
    // -10, and decodeVariant turns it back.
    return ~std::int32_t(linear);
}

void Effect::decodeVariant(std::int32_t handle, VariantDesc& out) const
{
    if (handle >= 0) {
        out = variants[handle];
        return;
    }
    std::uint32_t linear = ~std::uint32_t(handle);
    out.linear = linear;
    out.dimCount = std::uint32_t(dimCount);
    std::uint32_t rest = std::uint32_t(variantTotal);
    for (std::int32_t d = 0; d < dimCount; ++d) {
        // Now the number of variants one step of this dimension spans: 12 / 3 = 4, so index 9
        // gives value 2 and leaves 1.
        rest /= dims[d].valueCount;
        out.values[d] = linear / rest;
        linear %= rest;
    }
}
