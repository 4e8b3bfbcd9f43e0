#pragma once

// Error text handed to the caller in a buffer: the lines, NUL-terminated.

#include "platform/d3dx9/d3dx9_types.h"

#include <string>

namespace d3dxfx {

// A buffer of the text in *buffer when buffer is given; nothing happens without one.
void giveErrorText(const std::string& text, ID3DXBuffer** buffer);

// A buffer holding these bytes; null when its memory cannot be had.
ID3DXBuffer* bufferOf(const void* bytes, std::size_t size);

} // namespace d3dxfx
