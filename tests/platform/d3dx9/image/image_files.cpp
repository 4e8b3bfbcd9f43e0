#include "tests/platform/d3dx9/image/image_files.h"

#include "platform/d3dx9/image/dds_format.h"
#include "tests/platform/d3dx9/image/jpg_files.h"

#include <stb_image_write.h>

#include <cstdint>

namespace image_testing {
namespace {

constexpr int edge = 4;
constexpr int texels = edge * edge;

// The texels' colours row by row, their first channels of R, G, B and A.
std::string rgbaTexels(int channels = 4)
{
    std::string texelBytes;
    for (int i = 0; i < texels; ++i) {
        const std::string rgba{char(i * 16), char(255 - i * 16), char(i * 8), char(255)};
        texelBytes += rgba.substr(0, std::size_t(channels));
    }
    return texelBytes;
}

void put16(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = char(value);
    bytes[at + 1] = char(value >> 8);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

std::string le16(std::uint32_t value)
{
    std::string bytes(2, '\0');
    put16(bytes, 0, value);
    return bytes;
}

std::string le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    put32(bytes, 0, value);
    return bytes;
}

std::string cut(const std::string& bytes, std::size_t dropped)
{
    return bytes.substr(0, bytes.size() - dropped);
}

// stb's writers, into memory.
void append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

std::string pngFile(int channels)
{
    const std::string pixels = rgbaTexels(channels);
    std::string file;
    stbi_write_png_to_func(append, &file, edge, edge, channels, pixels.data(), edge * channels);
    return file;
}

std::string jpgFile()
{
    const std::string rgba = rgbaTexels();
    std::string file;
    stbi_write_jpg_to_func(append, &file, edge, edge, 4, rgba.data(), 90);
    return file;
}

std::string bmpFileByStb(int channels)
{
    const std::string pixels = rgbaTexels(channels);
    std::string file;
    stbi_write_bmp_to_func(append, &file, edge, edge, channels, pixels.data());
    return file;
}

// A palette of the entries, four bytes each (B, G, R and a zero byte), or three.
std::string palette(int entries, int entryBytes)
{
    std::string bytes;
    for (int i = 0; i < entries; ++i)
        bytes += std::string{char(i * 60), char(255 - i * 60), char(i * 30), '\0'}.substr(0, std::size_t(entryBytes));
    return bytes;
}

// TGA files of 4 x 4 texels: the 18-byte header, the id field, for indexed images a colour map
// of 24-bit entries, then the texel data as given.
std::string tgaFile(std::uint8_t imageType, std::uint8_t texelBits, const std::string& id, const std::string& texelData,
                    std::uint32_t mapEntries = 0)
{
    std::string file(18, '\0');
    file[0] = char(id.size());
    file[1] = char(mapEntries > 0 ? 1 : 0);
    file[2] = char(imageType);
    put16(file, 5, mapEntries);
    file[7] = char(mapEntries > 0 ? 24 : 0);
    put16(file, 12, edge);
    put16(file, 14, edge);
    file[16] = char(texelBits);
    return file + id + palette(int(mapEntries), 3) + texelData;
}

// Texels of the given bytes each, B, G, R, A order.
std::string tgaTexels(int bytesPerTexel)
{
    const std::string rgba = rgbaTexels();
    std::string texelData;
    for (int i = 0; i < texels; ++i) {
        const std::string bgra{rgba[i * 4 + 2], rgba[i * 4 + 1], rgba[i * 4], rgba[i * 4 + 3]};
        texelData += bgra.substr(0, std::size_t(bytesPerTexel));
    }
    return texelData;
}

// Run-length packets of 24-bit texels: three texels raw, then one colour repeated for the rest.
std::string tgaPackets()
{
    const std::string raw = tgaTexels(3);
    return char(0x02) + raw.substr(0, 9) + char(0x80 | (texels - 3 - 1)) + raw.substr(9, 3);
}

// BMP files with a 40-byte or 12-byte information header, a palette and packed rows of indices
// (or of 16-bit pixels with bit-field masks), each row padded to four bytes.
struct Bmp {
    std::uint32_t infoSize;
    std::uint16_t bits;
    std::string palette; // or the bit-field masks
    std::uint32_t compression = 0;
};

std::string bmpFile(const Bmp& bmp, const std::string& rows)
{
    const std::uint32_t pixelData = 14 + bmp.infoSize + std::uint32_t(bmp.palette.size());
    std::string file = "BM" + le32(pixelData + std::uint32_t(rows.size())) + le32(0) + le32(pixelData) +
                       le32(bmp.infoSize);
    if (bmp.infoSize == 12)
        file += le16(edge) + le16(edge) + le16(1) + le16(bmp.bits);
    else
        file += le32(edge) + le32(edge) + le16(1) + le16(bmp.bits) + le32(bmp.compression) + std::string(20, '\0');
    return file + bmp.palette + rows;
}

// Rows of indices of the bits each, index (x + y) % 4 at (x, y).
std::string bmpIndexRows(int bits)
{
    std::string rows;
    for (int y = 0; y < edge; ++y) {
        std::string row((edge * bits + 7) / 8, '\0');
        for (int x = 0; x < edge; ++x)
            row[std::size_t(x * bits / 8)] |= char(((x + y) % 4 % (1 << bits)) << (8 - bits - x * bits % 8));
        row.resize((row.size() + 3) / 4 * 4, '\0');
        rows += row;
    }
    return rows;
}

std::string bmp8() { return bmpFile({40, 8, palette(4, 4)}, bmpIndexRows(8)); }

// The same image with its rows stored top row first, which a negative height says.
std::string bmp8TopDown()
{
    std::string file = bmp8();
    put32(file, 22, std::uint32_t(-edge));
    return file;
}

std::string tgaRaw24() { return tgaFile(2, 24, {}, tgaTexels(3)); }
std::string tgaRle24() { return tgaFile(10, 24, {}, tgaPackets()); }
std::string tgaIndexed() { return tgaFile(1, 8, "map", std::string(texels, '\1'), 2); }

std::string ddsFile()
{
    const auto header = d3dximage::ddsHeader(D3DFMT_A8R8G8B8, edge, edge, 3, false);
    return std::string(header->begin(), header->end()) + std::string((16 + 4 + 1) * 4, '\x5A');
}

} // namespace

std::vector<NamedFile> honestImages()
{
    const std::string rows16 = std::string(edge * 2, '\x1F') + std::string(edge * 2 * (edge - 1), '\xE0');
    return {
        {"raw-24.tga", tgaRaw24()},
        {"raw-32-with-id.tga", tgaFile(2, 32, "an id field", tgaTexels(4))},
        {"grey.tga", tgaFile(3, 8, {}, tgaTexels(1))},
        {"rle-24.tga", tgaRle24()},
        {"indexed-with-id.tga", tgaIndexed()},
        {"indexed-rle.tga", tgaFile(9, 8, {}, std::string{char(0x80 | (texels - 1)), '\1'}, 2)},
        {"rgb-24.bmp", bmpFileByStb(3)},
        {"rgba-v4-header.bmp", bmpFileByStb(4)},
        {"palette-8.bmp", bmp8()},
        {"top-down-palette-8.bmp", bmp8TopDown()},
        {"palette-4.bmp", bmpFile({40, 4, palette(4, 4)}, bmpIndexRows(4))},
        {"palette-1.bmp", bmpFile({40, 1, palette(2, 4)}, bmpIndexRows(1))},
        {"core-header-palette-8.bmp", bmpFile({12, 8, palette(256, 3)}, bmpIndexRows(8))},
        {"bit-fields-16.bmp", bmpFile({40, 16, le32(0xF800) + le32(0x07E0) + le32(0x001F), 3}, rows16)},
        {"rgba.png", pngFile(4)},
        {"grey.png", pngFile(1)},
        {"image.jpg", jpgFile()},
        {"levels.dds", ddsFile()},
    };
}

std::vector<NamedFile> damagedImages()
{
    std::string idPastEnd = tgaRaw24();
    idPastEnd[0] = char(255);
    std::string mapPastEnd = tgaIndexed();
    put16(mapPastEnd, 5, 200);
    std::string rlePacketShort = tgaFile(10, 24, {}, char(0x80 | 3) + tgaTexels(3).substr(0, 3));

    const std::string bmp = bmpFileByStb(3);
    std::string offsetPastEnd = bmp;
    put32(offsetPastEnd, 10, std::uint32_t(bmp.size()) + 16);
    std::string offsetInHeaders = bmp8();
    put32(offsetInHeaders, 10, 40);
    std::string indexPastPalette = bmp8();
    indexPastPalette[indexPastPalette.size() - 1] = char(200);

    // The grey image's data chunk, stating 1 GiB.
    std::string idatPastEnd = pngFile(1);
    const std::size_t idat = idatPastEnd.find("IDAT") - 4;
    idatPastEnd[idat] = char(0x40);

    const std::string png = pngFile(4);
    const std::string jpg = jpgFile();
    // A damaged marker turns the quantization tables into junk between segments: the frame then
    // names tables the file never defines.
    std::string quantizationMarkerDamaged = jpg;
    quantizationMarkerDamaged[quantizationMarkerDamaged.find("\xFF\xDB")] = '\0';
    std::vector<NamedFile> files = {
        {"raw-cut-in-texels.tga", cut(tgaRaw24(), 5)},
        {"rle-cut-in-packet.tga", cut(tgaRle24(), 1)},
        {"rle-packets-of-4-texels-for-16.tga", rlePacketShort},
        {"id-field-past-end.tga", idPastEnd},
        {"colour-map-past-end.tga", mapPastEnd},
        {"rows-cut.bmp", cut(bmp, 7)},
        {"pixel-offset-past-end.bmp", offsetPastEnd},
        {"pixel-offset-in-headers.bmp", offsetInHeaders},
        {"index-past-palette.bmp", indexPastPalette},
        // stb counts a 12-byte header's palette four entries short and would look up entries it never read.
        {"core-header-palette-of-2.bmp", bmpFile({12, 1, palette(2, 3)}, bmpIndexRows(1))},
        {"cut-in-data.png", png.substr(0, png.size() / 2)},
        {"cut-in-end-chunk.png", cut(png, 2)},
        {"data-chunk-past-end.png", idatPastEnd},
        {"cut-in-scan.jpg", cut(jpg, 10)},
        {"cut-in-header.jpg", jpg.substr(0, 30)},
        {"quantization-marker-damaged.jpg", quantizationMarkerDamaged},
        {"levels-cut.dds", cut(ddsFile(), 4)},
    };
    const std::vector<NamedFile> jpgs = image_testing::jpg::damagedJpgs();
    files.insert(files.end(), jpgs.begin(), jpgs.end());
    return files;
}

} // namespace image_testing
