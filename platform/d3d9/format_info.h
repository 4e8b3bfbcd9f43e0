#pragma once

// What the runtime knows of each format: its name in adapter descriptions, its size in memory,
// and the depth and stencil bits of depth formats.

#include "platform/d3d9/d3d9_types.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace d3d9rt {

struct FormatInfo {
    D3DFORMAT format;
    std::string_view name;
    UINT bitsPerPixel;     // bits of one pixel, or of one 4 x 4 block when blockCompressed
    bool blockCompressed;
    UINT depthBits;
    UINT stencilBits;
};

const FormatInfo* findFormat(D3DFORMAT format);
const FormatInfo* findFormat(std::string_view name);

bool isDepthFormat(D3DFORMAT format);

// The formats a display can be set to.
bool isDisplayFormat(D3DFORMAT format);

// Whether a back buffer of this format can be shown on a display of that format.
bool backBufferFitsDisplay(D3DFORMAT display, D3DFORMAT backBuffer);

// Memory of a surface: rows of pitch bytes. Empty when the format has no memory layout
// or the size does not fit in memory.
struct SurfaceLayout {
    UINT pitch;
    UINT rows;
    std::size_t bytes;
};
std::optional<SurfaceLayout> surfaceLayout(D3DFORMAT format, UINT width, UINT height);

} // namespace d3d9rt
