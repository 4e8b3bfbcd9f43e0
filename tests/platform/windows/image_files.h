#pragma once

// Writes small BMP and ICO files for tests, in the Windows file formats.

#include <cstdint>
#include <functional>
#include <vector>

namespace windows_test {

// A pixel: a palette index for depths up to 8, else 0x00RRGGBB.
using PixelSource = std::function<std::uint32_t(int x, int y)>;

// An uncompressed .bmp file, bottom-up; depths 1, 4, 8 use the palette given.
std::vector<std::uint8_t> makeBmp(int width, int height, int bitCount, const PixelSource& pixel,
                                  const std::vector<std::uint32_t>& palette = {});

struct IconImageSpec {
    int size = 32;
    int bitCount = 24;
    PixelSource pixel;
    // True where the icon is transparent (the AND mask's bit is set).
    std::function<bool(int x, int y)> transparent;
    std::vector<std::uint32_t> palette;
};

// An .ico file (or a .cur file with the hot spot given) holding the images in order.
std::vector<std::uint8_t> makeIco(const std::vector<IconImageSpec>& images, bool cursor = false, int hotX = 0,
                                  int hotY = 0);

} // namespace windows_test
