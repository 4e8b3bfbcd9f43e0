#pragma once

// Checks made before a file is handed to the decoder: the file holds all the data of the image
// its header states, laid out as the decoder reads it. The decoder pads data missing at the end
// of a file with zeros, so without these checks a file cut short, or one whose header points past
// its end, would load with texels that no file holds. Each check is false for bytes that are no
// file of its format, cut short, or with a size or offset that runs past the end; the JPG check
// also for tables and scans that would leave the decoder reading memory no file wrote.

#include "platform/d3dx9/d3dx9_types.h"

#include <cstddef>

namespace d3dximage {

// TGA: the id field, the colour map and every texel, raw or in run-length packets.
bool tgaDataComplete(const BYTE* data, std::size_t size);
// BMP: the headers, the palette, every pixel row from the pixel-data offset, and palette indices
// that name entries the palette has.
bool bmpDataComplete(const BYTE* data, std::size_t size);
// PNG: every chunk whole, up to and including IEND.
bool pngDataComplete(const BYTE* data, std::size_t size);
// JPG: every segment whole, one frame of a process the decoder reads, with valid components and
// sampling factors; scans that name only the frame's components; every table a scan uses defined
// before it; every component coded by a scan, with a restart marker after each restart interval's
// codes; and the end-of-image marker.
bool jpgDataComplete(const BYTE* data, std::size_t size);

} // namespace d3dximage
