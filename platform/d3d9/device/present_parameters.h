#pragma once

// Validation of CreateDevice and Reset arguments, as the runtime checks them.

#include "platform/d3d9/adapters/device_type_checks.h"

namespace d3d9rt {

// D3DERR_INVALIDCALL unless exactly one kind of vertex processing is asked for, and the caps
// allow hardware vertex processing and a pure device where those are asked for.
HRESULT acceptBehaviorFlags(const D3DCAPS9& caps, DWORD flags);

// Checks the present parameters of a device whose focus window is given and, on success, fills
// in what the runtime chooses: a windowed back buffer of size 0 gets the desktop's size, of
// format UNKNOWN the desktop's format, and a back-buffer count of 0 becomes 1.
// (A window is only a handle here, so the desktop stands for its client area.)
HRESULT acceptPresentParameters(const DeviceTypeChecks& checks, HWND focusWindow, D3DPRESENT_PARAMETERS& params);

} // namespace d3d9rt
