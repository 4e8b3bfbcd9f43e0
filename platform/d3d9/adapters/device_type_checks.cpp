/*
 * Answers whether one device type of an adapter supports a given mix of formats, usage and
 * sampling by searching the lists in the two descriptions it refers to. The checks that take an
 * adapter format test it first, then narrow down through shared list lookups, and the first failed
 * condition decides the error code. Nothing is cached or changed, so the checks may be called in
 * any order.
 */
#include "platform/d3d9/adapters/device_type_checks.h"

#include "platform/d3d9/format_info.h"

#include <algorithm>

namespace d3d9rt {
namespace {

bool contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

} // namespace

bool DeviceTypeChecks::hasModesOf(D3DFORMAT format) const
{
    return std::any_of(adapter_.modes.begin(), adapter_.modes.end(),
                       [format](const D3DDISPLAYMODE& mode) { return mode.Format == format; });
}

bool DeviceTypeChecks::rendersTo(D3DFORMAT format) const
{
    // A back buffer format counts as a render target even when renderTargetFormats does not list
    // it.
    return contains(device_.backBufferFormats, format) || contains(device_.renderTargetFormats, format);
}

HRESULT DeviceTypeChecks::checkDeviceType(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat, BOOL windowed) const
{
    if (!isDisplayFormat(adapterFormat))
        return D3DERR_NOTAVAILABLE;
    if (windowed) {
        // A window shares the desktop, so the adapter format must equal the desktop's; the 10-bit
        // format is refused here even then, which leaves it to full screen.
        if (!device_.windowed || adapterFormat != adapter_.desktop.Format || adapterFormat == D3DFMT_A2R10G10B10)
            return D3DERR_NOTAVAILABLE;
        // Unknown stands for the desktop format in windowed mode only; in full screen it goes
        // unchanged into the checks below.
        if (backBufferFormat == D3DFMT_UNKNOWN)
            backBufferFormat = adapterFormat;
    } else if (!hasModesOf(adapterFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    if (!backBufferFitsDisplay(adapterFormat, backBufferFormat) || !contains(device_.backBufferFormats, backBufferFormat))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT DeviceTypeChecks::checkDeviceFormat(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE type,
                                            D3DFORMAT format) const
{
    if (!isDisplayFormat(adapterFormat))
        return D3DERR_INVALIDCALL;
    // This code asks for a capability, so it is answered before the type switch and the format
    // lists; usage plays no part.
    if (format == instancingFormat)
        return device_.instancing && type == D3DRTYPE_SURFACE ? D3D_OK : D3DERR_NOTAVAILABLE;
    switch (type) {
    case D3DRTYPE_VERTEXBUFFER:
        return format == D3DFMT_VERTEXDATA ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_INDEXBUFFER:
        return format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32 ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_SURFACE:
    case D3DRTYPE_TEXTURE:
    case D3DRTYPE_CUBETEXTURE:
    case D3DRTYPE_VOLUMETEXTURE:
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    if ((usage & D3DUSAGE_DEPTHSTENCIL) && !contains(device_.depthFormats, format))
        return D3DERR_NOTAVAILABLE;
    // A depth texture needs both lists: a format in depthFormats but not in depthTextureFormats
    // passes as a surface and fails as a texture. Returning here skips textureFormats.
    if ((usage & D3DUSAGE_DEPTHSTENCIL) && type == D3DRTYPE_TEXTURE)
        return contains(device_.depthTextureFormats, format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) && !rendersTo(format))
        return D3DERR_NOTAVAILABLE;
    // A plain surface of a depth or render-target use needs nothing else; anything sampled is a texture format.
    const bool plainSurface = type == D3DRTYPE_SURFACE && (usage & (D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_RENDERTARGET));
    // A surface with neither usage bit is still held to textureFormats, as are cube and volume
    // textures.
    if (!plainSurface && !contains(device_.textureFormats, format))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT DeviceTypeChecks::checkDepthStencilMatch(D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                                 D3DFORMAT depthStencilFormat) const
{
    if (!isDisplayFormat(adapterFormat))
        return D3DERR_INVALIDCALL;
    if (!contains(device_.depthFormats, depthStencilFormat) || !rendersTo(renderTargetFormat))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT DeviceTypeChecks::checkMultiSampleType(D3DFORMAT surfaceFormat, D3DMULTISAMPLE_TYPE type,
                                               DWORD* qualityLevels) const
{
    if (type > D3DMULTISAMPLE_16_SAMPLES)
        return D3DERR_INVALIDCALL;
    if (!rendersTo(surfaceFormat) && !contains(device_.depthFormats, surfaceFormat))
        return D3DERR_NOTAVAILABLE;
    DWORD levels = 0;
    if (type == D3DMULTISAMPLE_NONE) {
        levels = 1;
    } else {
        for (const MultiSampleDescription& multiSample : device_.multiSampleTypes) {
            // An empty format list matches every surface format. The loop runs on after a match,
            // so the last matching entry decides: entries with 2 and then 4 levels give 4.
            if (multiSample.type == type && (multiSample.formats.empty() || contains(multiSample.formats, surfaceFormat)))
                levels = multiSample.qualityLevels;
        }
    }
    if (levels == 0)
        return D3DERR_NOTAVAILABLE;
    // The count is optional and written only on success.
    if (qualityLevels != nullptr)
        *qualityLevels = levels;
    return D3D_OK;
}

} // namespace d3d9rt
