/*
 * Transposes from a local copy, so writing the output cannot disturb elements still to be read.
 */
#include "platform/d3dx9/math/d3dx9_math.h"

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM)
{
    const D3DMATRIX source = *pM;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            pOut->m[row][column] = source.m[column][row];
    return pOut;
}
