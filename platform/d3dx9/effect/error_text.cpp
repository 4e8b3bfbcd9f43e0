/*
 * Copies bytes into a new D3DX buffer; error text goes in with size() + 1, so its NUL travels
 * along.
 */
#include "platform/d3dx9/effect/error_text.h"

#include <cstring>

namespace d3dxfx {

ID3DXBuffer* bufferOf(const void* bytes, std::size_t size)
{
    ID3DXBuffer* buffer = nullptr;
    // The size is tested before the cast, which would cut it to 32 bits.
    if (size > 0xFFFFFFFFu || FAILED(D3DXCreateBuffer(static_cast<DWORD>(size), &buffer)))
        return nullptr;
    if (size > 0)
        std::memcpy(buffer->GetBufferPointer(), bytes, size);
    return buffer;
}

void giveErrorText(const std::string& text, ID3DXBuffer** buffer)
{
    if (buffer != nullptr)
        *buffer = bufferOf(text.c_str(), text.size() + 1);
}

} // namespace d3dxfx
