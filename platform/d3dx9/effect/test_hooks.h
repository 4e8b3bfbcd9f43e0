#pragma once

// The effect part's side of the test interface: counts and armed failures.

#include "platform/d3dx9/d3dx9_test.h"

namespace d3dxfx {

void countCompilerCreation();
void countCompilation();
// The failure armed for this call, now disarmed; D3D_OK when none was.
HRESULT takeFailure(d3dx9_test::Call call);
// Whether effects log their calls as lines or only count them.
bool callLogOn();

} // namespace d3dxfx
