#pragma once

// Decoding of the Windows image formats kept in the resources: BMP files and ICO/CUR files.
// Both are checked against their size; a malformed image gives nothing.

#include "platform/windows/gdi_object.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace winsys {

// A whole .bmp file (with its file header), or a bare DIB as Windows keeps bitmaps.
std::optional<Bitmap> decodeBmp(const void* data, std::size_t size);

// Every image of a whole .ico or .cur file, in directory order.
std::vector<Icon> decodeIco(const void* data, std::size_t size);

} // namespace winsys
