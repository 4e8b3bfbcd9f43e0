#pragma once

// The matrix helper of D3DX 9 the system uses.

#include "platform/d3d9/d3d9_structs.h"

struct D3DXMATRIX : D3DMATRIX {};

// The transpose of pM in pOut (which may be pM); returns pOut.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM);
