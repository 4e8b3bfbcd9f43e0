/*
 * Fills in an image's description without calling decode; null pointers and unreadable data give
 * different errors, and both leave pSrcInfo untouched.
 */
#include "platform/d3dx9/image/image_source.h"

HRESULT D3DXGetImageInfoFromFileInMemory(const void* pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo)
{
    if (pSrcData == nullptr || pSrcInfo == nullptr)
        return D3DERR_INVALIDCALL;
    const std::optional<d3dximage::ImageSource> source = d3dximage::ImageSource::open(pSrcData, SrcDataSize);
    if (!source)
        return D3DXERR_INVALIDDATA;
    *pSrcInfo = source->info();
    return D3D_OK;
}
