#pragma once

// Types and constants of D3DX 9 shared by its image and effect parts, with their public names
// and values, and the buffer object both hand out.

#include "platform/d3d9/d3d9.h"

inline constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);
inline constexpr UINT D3DX_FROM_FILE = static_cast<UINT>(-3);

inline constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// A block of bytes with a reference count: compiled effects, error texts, saved files.
struct ID3DXBuffer : IUnknown {
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};

// A buffer of NumBytes zero bytes with one reference in *ppBuffer; E_OUTOFMEMORY when the
// memory cannot be had.
HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer** ppBuffer);
