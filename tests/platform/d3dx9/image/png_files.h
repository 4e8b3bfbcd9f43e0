#pragma once

// PNG files of one row of texels built chunk by chunk, with the chunks a file of its colour type
// may hold: a palette and a tRNS chunk, which gives alpha to palette entries or a colour key.

#include <string>
#include <vector>

namespace image_testing {

struct PngRow {
    unsigned char colourType; // 0 grey, 2 RGB, 3 palette indices, 4 grey and alpha, 6 RGBA
    unsigned char bitDepth;   // 1, 2, 4, 8 or 16 bits per sample
    std::vector<unsigned> samples; // each texel's samples in turn
    std::string palette;           // the PLTE chunk's data: R, G, B of each entry
    std::string transparency;      // the tRNS chunk's data; no chunk when empty
};

std::string pngFile(const PngRow& row);

// A 16-bit big-endian value, as PNG chunks hold them.
std::string be16(unsigned value);

} // namespace image_testing
