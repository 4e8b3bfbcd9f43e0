/*
 * Turns a D3DX error buffer into trimmed text that outlives the buffer.
 */
#include "render/effects/compile/d3dx_error_text.h"

std::string d3dxErrorText(ID3DXBuffer* errors)
{
    if (!errors)
        return "No D3DX error message.";
    std::string text(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
    errors->Release();
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    // For text of nothing but line ends, npos + 1 wraps to 0 and everything is erased.
    text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
}
