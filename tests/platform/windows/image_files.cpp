/*
 * Builds BMP, ICO and CUR files in memory as byte vectors, from callbacks that give the value of a
 * pixel. Both builders share the same header and row writers, which append to a growing buffer, so
 * the order of calls is the order of bytes in the file. Offsets and sizes stand ahead of the data
 * they describe, so the bodies are built first and copied in behind the file header or icon
 * directory.
 */
#include "tests/platform/windows/image_files.h"

namespace windows_test {

namespace {

// Appends integers low byte first whatever the host's byte order: u16(0x4D42) adds 0x42, then
// 0x4D. Higher bits are cut off by the narrowing in u8.
class Bytes {
public:
    void u8(std::uint32_t value) { data.push_back(static_cast<std::uint8_t>(value)); }
    void u16(std::uint32_t value)
    {
        u8(value);
        u8(value >> 8);
    }
    void u32(std::uint32_t value)
    {
        u16(value);
        u16(value >> 16);
    }
    std::vector<std::uint8_t> data;
};

// Rounds a row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// units, 12 bytes.
std::size_t strideOf(int width, int bitCount)
{
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

void infoHeader(Bytes& out, int width, int height, int bitCount, std::size_t paletteSize)
{
    out.u32(40);
    out.u32(static_cast<std::uint32_t>(width));
    out.u32(static_cast<std::uint32_t>(height));
    out.u16(1);
    out.u16(static_cast<std::uint32_t>(bitCount));
    out.u32(0);
    out.u32(0);
    out.u32(2835);
    out.u32(2835);
    out.u32(static_cast<std::uint32_t>(paletteSize));
    out.u32(0);
}

// Rows bottom-up, each padded to four bytes.
void pixelRows(Bytes& out, int width, int height, int bitCount, const PixelSource& pixel)
{
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(strideOf(width, bitCount));
        for (int x = 0; x < width; ++x) {
            std::uint32_t value = pixel(x, y);
            if (bitCount >= 24) {
                // Low byte first, so 0x00RRGGBB is stored as blue, green, red.
                for (int byte = 0; byte < bitCount / 8; ++byte)
                    row[static_cast<std::size_t>(x * bitCount / 8 + byte)] = static_cast<std::uint8_t>(value >> (8 * byte));
            } else {
                std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
                // The leftmost pixel takes the highest bits: at 4 bits, x = 1 gives bit 4 and
                // shift 0, the low half of byte 0. An index too large for the depth would spill
                // into its neighbour's bits.
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bitCount - bit % 8));
            }
        }
        out.data.insert(out.data.end(), row.begin(), row.end());
    }
}

std::vector<std::uint8_t> iconImage(const IconImageSpec& image)
{
    Bytes out;
    // The height is doubled because it counts the colour rows and the mask rows below.
    infoHeader(out, image.size, 2 * image.size, image.bitCount, image.palette.size());
    for (std::uint32_t colour : image.palette)
        out.u32(colour);
    pixelRows(out, image.size, image.size, image.bitCount, image.pixel);
    pixelRows(out, image.size, image.size, 1, [&](int x, int y) { return image.transparent(x, y) ? 1u : 0u; });
    return out.data;
}

} // namespace

std::vector<std::uint8_t> makeBmp(int width, int height, int bitCount, const PixelSource& pixel,
                                  const std::vector<std::uint32_t>& palette)
{
    Bytes info;
    infoHeader(info, width, height, bitCount, palette.size());
    for (std::uint32_t colour : palette)
        info.u32(colour);
    pixelRows(info, width, height, bitCount, pixel);
    Bytes out;
    out.u16(0x4D42);
    out.u32(static_cast<std::uint32_t>(14 + info.data.size()));
    out.u32(0);
    out.u32(static_cast<std::uint32_t>(14 + 40 + 4 * palette.size()));
    out.data.insert(out.data.end(), info.data.begin(), info.data.end());
    return out.data;
}

std::vector<std::uint8_t> makeIco(const std::vector<IconImageSpec>& images, bool cursor, int hotX, int hotY)
{
    Bytes out;
    out.u16(0);
    out.u16(cursor ? 2 : 1);
    out.u16(static_cast<std::uint32_t>(images.size()));
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IconImageSpec& image : images)
        bodies.push_back(iconImage(image));
    // Image offsets count from the start of the file: with two images the first body begins at 6 +
    // 32 = 38.
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImageSpec& image = images[i];
        // One byte can't hold 256, so the format writes it as 0.
        out.u8(image.size == 256 ? 0 : static_cast<std::uint32_t>(image.size));
        out.u8(image.size == 256 ? 0 : static_cast<std::uint32_t>(image.size));
        out.u8(image.bitCount < 8 ? 1u << image.bitCount : 0);
        out.u8(0);
        // A cursor's entry keeps the hot spot in the two fields where an icon has its planes and
        // bit depth.
        out.u16(cursor ? static_cast<std::uint32_t>(hotX) : 1);
        out.u16(cursor ? static_cast<std::uint32_t>(hotY) : static_cast<std::uint32_t>(image.bitCount));
        out.u32(static_cast<std::uint32_t>(bodies[i].size()));
        out.u32(static_cast<std::uint32_t>(offset));
        offset += bodies[i].size();
    }
    for (const std::vector<std::uint8_t>& body : bodies)
        out.data.insert(out.data.end(), body.begin(), body.end());
    return out.data;
}

} // namespace windows_test
