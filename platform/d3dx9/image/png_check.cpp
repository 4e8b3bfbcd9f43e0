/*
 * Accepts a PNG when its chunks run whole up to IEND, whatever they contain.
 */
#include "platform/d3dx9/image/format_checks.h"
#include "platform/d3dx9/image/png_chunks.h"

namespace d3dximage {

bool pngDataComplete(const BYTE* data, std::size_t size)
{
    return walkPngChunks(data, size, [](const PngChunk&) {});
}

} // namespace d3dximage
