#pragma once

// Bit counts of the display, back-buffer and depth-stencil formats the device catalog weighs.
// A format the tables do not list has 0 bits of that kind.

#include "platform/d3d9/d3d9.h"

UINT colorBitsOfFormat(D3DFORMAT format);
UINT alphaBitsOfFormat(D3DFORMAT format);
UINT depthBitsOfFormat(D3DFORMAT format);
UINT stencilBitsOfFormat(D3DFORMAT format);
