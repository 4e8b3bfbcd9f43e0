#pragma once

// What each shader of an effect uses, and the registers its constants get.

#include "platform/d3dx9/effect/parser.h"

namespace d3dxfx {

// Fills each shader's uses: the globals its function and its arguments name, directly or
// through the functions they call, and the texture of each sampler used. A shader of an unknown
// function is a CompileError.
void analyseUsage(ParsedEffect& effect);

// Fills each shader's constant table from its uses, in order of first use: float types one float4
// register per row (with D3DXSHADER_PACKMATRIX_ROWMAJOR) or column of each element, int types one
// int4 register and bools one bool register per element, samplers one stage per element;
// textures and strings get none. A shader that needs more registers than its kind has is a
// CompileError. Matrices report the class of their packing.
void assignRegisters(EffectModel& model, DWORD flags);

} // namespace d3dxfx
