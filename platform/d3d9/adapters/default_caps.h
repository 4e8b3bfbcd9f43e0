#pragma once

// The caps a device type reports unless a description changes them, and the caps fields a
// description may name.

#include "platform/d3d9/d3d9_structs.h"

#include <string_view>

namespace d3d9rt {

// A shader model 3.0 device with hardware transform and lighting, a pure device and a colour cursor.
D3DCAPS9 defaultCaps(D3DDEVTYPE type, UINT adapterOrdinal);

// The 32-bit integer field of the caps with this name, or null.
DWORD* capsField(D3DCAPS9& caps, std::string_view name);

} // namespace d3d9rt
