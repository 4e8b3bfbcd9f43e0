#pragma once

// Pixels of the uncompressed colour formats read into and written from 32-bit float RGBA
// texels, the stored values without any colour-space conversion. Channels a format lacks read
// as 0 (alpha as 1); writing rounds to the nearest stored value and clamps to its range.

#include "platform/d3d9/d3d9_types.h"

namespace d3d9rt {

struct Texel {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

// Whether rows of this format can be read and written.
bool hasTexelCodec(D3DFORMAT format);

void decodeRow(D3DFORMAT format, const BYTE* pixels, UINT count, Texel* texels);
void encodeRow(D3DFORMAT format, const Texel* texels, UINT count, BYTE* pixels);

// A D3DCOLOR (A8R8G8B8) as a texel.
Texel texelOf(DWORD color);

} // namespace d3d9rt
