// libjpeg's own error exit, which prints its message and ends the process, fails the test that
// met it: the encodings and files here are the tests' own and never give an error.

#include "tests/platform/d3dx9/image/libjpeg_files.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace image_testing::libjpeg {
namespace {

// High enough to keep large coefficients of sharp texels, low enough to quantize the rounding of
// smooth texels to zero.
constexpr int quality = 85;

struct FreeOutput {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

// The first sample of a row, as libjpeg takes the rows it reads and fills: writable in both.
JSAMPROW row(const Texels& texels, JDIMENSION index)
{
    return const_cast<JSAMPROW>(texels.samples.data() + std::size_t(index) * texels.width * texels.components);
}

} // namespace

std::string encode(const Texels& texels, const Encoding& encoding)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = JDIMENSION(texels.width);
    info.image_height = JDIMENSION(texels.height);
    info.input_components = encoding.components;
    info.in_color_space = encoding.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.comp_info[0].h_samp_factor = encoding.lumaSampling >> 4;
    info.comp_info[0].v_samp_factor = encoding.lumaSampling & 0x0F;
    info.optimize_coding = encoding.optimisedTables;
    info.restart_interval = encoding.restartInterval;
    if (encoding.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW next = row(texels, info.next_scanline);
        jpeg_write_scanlines(&info, &next, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::unique_ptr<unsigned char, FreeOutput> written(output);
    return std::string(reinterpret_cast<const char*>(written.get()), size);
}

Texels decode(const std::string& file)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    Texels texels{int(info.output_width), int(info.output_height), info.output_components, {}};
    texels.samples.resize(std::size_t(texels.width) * texels.height * texels.components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW next = row(texels, info.output_scanline);
        jpeg_read_scanlines(&info, &next, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return texels;
}

} // namespace image_testing::libjpeg
