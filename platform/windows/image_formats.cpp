/*
 * Turns the bytes of BMP and ICO/CUR files into top-down Bitmap and Icon objects. Both decoders
 * use readDibHeader, which leaves the reader just past the palette, and then readPixels, which
 * expands the rows at a given offset. decodeIco walks the directory and passes each entry to
 * decodeIconImage, which reads two masks from one image. A failed step returns an empty optional;
 * in an icon file that drops only the one image.
 */
#include "platform/windows/image_formats.h"

#include "platform/windows/byte_reader.h"

#include <cstdlib>

namespace winsys {

namespace {

constexpr std::uint32_t white = 0x00FFFFFF;
// Icons count two masks in their height, so readDibHeader allows twice this for rows. The largest
// image, 16384 by 32768, has 536,870,912 pixels, so a pixel index still fits in a LONG.
constexpr LONG largestSide = 16384;

struct DibHeader {
    std::size_t headerSize = 0;
    LONG width = 0;
    LONG height = 0;
    WORD bitCount = 0;
    std::vector<std::uint32_t> palette;
};

// Reads a BITMAPINFOHEADER and its palette at the reader's position.
std::optional<DibHeader> readDibHeader(ByteReader& in)
{
    std::size_t start = in.position();
    DibHeader header;
    header.headerSize = in.u32();
    header.width = in.i32();
    header.height = in.i32();
    WORD planes = in.u16();
    header.bitCount = in.u16();
    DWORD compression = in.u32();
    // Passes over the image size and the two resolution fields, four bytes each.
    in.skip(12);
    DWORD coloursUsed = in.u32();
    bool knownDepth = header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8 ||
                      header.bitCount == 24 || header.bitCount == 32;
    if (!in.ok() || header.headerSize < 40 || planes != 1 || compression != 0 || !knownDepth ||
        header.width <= 0 || header.width > largestSide || header.height == 0 ||
        std::abs(header.height) > 2 * largestSide)
        return std::nullopt;
    // Skips the rest of the header, including whatever a header longer than 40 bytes adds, to
    // reach the palette.
    in.seek(start + header.headerSize);
    if (header.bitCount <= 8) {
        // Zero means a full palette: 16 entries at 4 bits. A count above what the depth can index
        // is refused.
        std::size_t entries = coloursUsed ? coloursUsed : (1u << header.bitCount);
        if (entries > (1u << header.bitCount))
            return std::nullopt;
        for (std::size_t i = 0; i < entries; ++i)
            header.palette.push_back(in.u32() & white);
    }
    return in.ok() ? std::optional(header) : std::nullopt;
}

std::size_t strideOf(LONG width, WORD bitCount)
{
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which round up to 4
    // units, or 16 bytes.
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// Reads rows of a DIB at offset, bottom-up, into a top-down bitmap. Palette indexes outside
// the palette read as black.
std::optional<Bitmap> readPixels(const ByteReader& in, std::size_t offset, LONG width, LONG rows, bool topDown,
                                 WORD bitCount, const std::vector<std::uint32_t>& palette)
{
    std::size_t stride = strideOf(width, bitCount);
    // The rows below are read through raw pointers, so the whole block must be checked first.
    if (!in.holds(offset, stride * static_cast<std::size_t>(rows)))
        return std::nullopt;
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = rows;
    bitmap.bitsPixel = bitCount == 1 ? 1 : 32;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    for (LONG y = 0; y < rows; ++y) {
        // In a bottom-up image of 3 rows, y 0 reads stored row 2.
        const std::uint8_t* row = in.data() + offset + stride * static_cast<std::size_t>(topDown ? y : rows - 1 - y);
        for (LONG x = 0; x < width; ++x) {
            std::uint32_t value;
            if (bitCount == 32) {
                const std::uint8_t* p = row + 4 * x;
                // The cast keeps the top byte's shift out of an int's sign bit.
                value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            } else if (bitCount == 24) {
                const std::uint8_t* p = row + 3 * x;
                value = p[0] | (p[1] << 8) | (p[2] << 16);
            } else {
                std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits, x 2 starts at bit 8 and
                // shifts byte 1 right by 4; x 3 starts at bit 12 and shifts it by 0.
                unsigned index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                value = index < palette.size() ? palette[index] : 0;
            }
            bitmap.pixels[static_cast<std::size_t>(y * width + x)] = value;
        }
    }
    return bitmap;
}

// A monochrome palette: the AND masks of icons have none of their own.
const std::vector<std::uint32_t>& blackAndWhite()
{
    static const std::vector<std::uint32_t> palette{0, white};
    return palette;
}

std::optional<Icon> decodeIconImage(const ByteReader& file, std::size_t offset, std::size_t size, bool isIcon,
                                    POINT hotSpot)
{
    if (!file.holds(offset, size))
        return std::nullopt;
    // A reader over this image alone makes offsets relative to it and holds reads to the size its
    // entry gives.
    ByteReader in(file.data() + offset, size);
    std::optional<DibHeader> header = readDibHeader(in);
    // The height of an icon image counts its XOR and AND masks together.
    if (!header || header->height <= 0 || header->height % 2 != 0)
        return std::nullopt;
    LONG height = header->height / 2;
    std::size_t xorOffset = in.position();
    // The AND mask follows the XOR rows directly: at 32 by 32 and 4 bits, 16 bytes times 32 rows
    // puts it 512 bytes on.
    std::size_t andOffset = xorOffset + strideOf(header->width, header->bitCount) * static_cast<std::size_t>(height);
    std::optional<Bitmap> xorMask =
        readPixels(in, xorOffset, header->width, height, false, header->bitCount, header->palette);
    std::optional<Bitmap> andMask = readPixels(in, andOffset, header->width, height, false, 1, blackAndWhite());
    if (!xorMask || !andMask)
        return std::nullopt;
    Icon icon;
    icon.isIcon = isIcon;
    icon.hotSpot = hotSpot;
    icon.fileBitCount = header->bitCount;
    if (header->bitCount == 1) {
        icon.mask = std::move(*andMask);
        icon.mask.height = 2 * height;
        // Both masks are top-down and equally wide, so appending the pixels places the XOR mask
        // right below the AND mask. The height set above must match.
        icon.mask.pixels.insert(icon.mask.pixels.end(), xorMask->pixels.begin(), xorMask->pixels.end());
    } else {
        icon.mask = std::move(*andMask);
        icon.colour = std::move(*xorMask);
    }
    return icon;
}

} // namespace

std::optional<Bitmap> decodeBmp(const void* data, std::size_t size)
{
    ByteReader in(data, size);
    std::size_t pixelOffset = 0;
    // The letters BM open a file header, which holds the pixel offset at byte 10 and ends at byte
    // 14, where the DIB header starts. A bare DIB has neither, so reading starts again at 0.
    if (in.u16() == 0x4D42) {
        in.skip(8);
        pixelOffset = in.u32();
    } else {
        in.seek(0);
    }
    std::optional<DibHeader> header = readDibHeader(in);
    if (!header)
        return std::nullopt;
    // Without a stated offset the pixels follow the palette, where readDibHeader left the reader.
    if (pixelOffset == 0)
        pixelOffset = in.position();
    bool topDown = header->height < 0;
    return readPixels(in, pixelOffset, header->width, std::abs(header->height), topDown, header->bitCount,
                      header->palette);
}

std::vector<Icon> decodeIco(const void* data, std::size_t size)
{
    ByteReader in(data, size);
    WORD reserved = in.u16();
    WORD type = in.u16();
    WORD count = in.u16();
    std::vector<Icon> icons;
    if (!in.ok() || reserved != 0 || (type != 1 && type != 2))
        return icons;
    for (WORD i = 0; i < count; ++i) {
        // Six bytes of file header, then 16 per entry: entry 2 starts at byte 38.
        in.seek(6 + 16 * static_cast<std::size_t>(i));
        LONG width = in.u8();
        LONG height = in.u8();
        in.skip(2);
        WORD hotX = in.u16();
        WORD hotY = in.u16();
        DWORD bytes = in.u32();
        DWORD offset = in.u32();
        // A directory cut short ends the loop but keeps the images already decoded.
        if (!in.ok())
            break;
        // One byte cannot hold 256, so the format writes it as 0. These sizes serve only the hot
        // spot; the bitmap's size comes from its own header.
        width = width ? width : 256;
        height = height ? height : 256;
        // Only cursors store a hot spot in these two words; an icon gets its centre, 16, 16 for 32
        // by 32.
        POINT hotSpot = type == 2 ? POINT{hotX, hotY} : POINT{width / 2, height / 2};
        if (std::optional<Icon> icon = decodeIconImage(in, offset, bytes, type == 1, hotSpot))
            icons.push_back(std::move(*icon));
    }
    return icons;
}

} // namespace winsys
