#pragma once

#include "platform/d3dx9/d3dx9_types.h"

#include <cstddef>
#include <optional>

namespace d3dximage {

// The format of the texels a PNG's header states, from the colour type and bit depth of its IHDR
// chunk and a tRNS chunk before its image data: L8 for grey; A8R8G8B8 for grey or RGB with a
// colour key in tRNS, for palette entries with alpha in tRNS, and for grey or RGB with alpha;
// X8R8G8B8 for RGB and palette images without tRNS. Nothing for a file whose chunks are not whole
// or that does not open with a header of a colour type and bit depth PNG defines.
std::optional<D3DFORMAT> pngFormat(const BYTE* data, std::size_t size);

} // namespace d3dximage
