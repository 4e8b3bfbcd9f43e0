#pragma once

// JPG files written and read by libjpeg-turbo, an encoder and decoder other than the one under
// test: what honest encoders write, and what they decode it to.

#include <string>
#include <vector>

namespace image_testing::libjpeg {

// How the encoder codes an image.
struct Encoding {
    int components;            // 1: grey; 3: RGB texels, coded as YCbCr
    int lumaSampling;          // the luminance's sampling factors, horizontal << 4 | vertical
    bool optimisedTables;      // Huffman tables made for the image, else the standard ones
    bool progressive;          // the encoder's usual progression of scans
    unsigned restartInterval;  // MCUs between restart markers; 0 for none
};

// Samples row by row, components interleaved.
struct Texels {
    int width;
    int height;
    int components;
    std::vector<unsigned char> samples;
};

std::string encode(const Texels& texels, const Encoding& encoding);

// The file decoded to its own components (grey or RGB), with libjpeg-turbo's default settings.
Texels decode(const std::string& file);

} // namespace image_testing::libjpeg
