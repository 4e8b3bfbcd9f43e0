#pragma once

// The text of a D3DX error buffer as a log line shows it.

#include "platform/d3dx9/effect/d3dx9_effect.h"

#include <string>

// The buffer's text up to its first zero byte, without the line feed (and any CR or further LF) it
// ends with, which would follow its log line with an empty one; "No D3DX error message." for no
// buffer. The buffer is released.
std::string d3dxErrorText(ID3DXBuffer* errors);
