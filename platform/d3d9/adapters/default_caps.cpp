/*
 * Builds the caps of a default device and maps the names of caps fields to the fields themselves.
 * defaultCaps fills a zeroed structure with fixed limits and feature bits, which differ between
 * device types and adapters only in the type and the ordinals. capsField then gives the
 * description parser a pointer into such a structure, so that a description can overwrite one
 * field at a time; the table of names decides which fields it can reach.
 */
#include "platform/d3d9/adapters/default_caps.h"

#include <array>
#include <utility>

namespace d3d9rt {
namespace {

// Bits of the caps that no other code of the runtime names.
constexpr DWORD caps3CopyAndSrgbPresentation = 0x3A0;
// Not the whole of DevCaps: defaultCaps adds the bits for hardware transform and lighting and for
// a pure device.
constexpr DWORD devCapsOfHardware = 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x2000 |
                                    0x8000 | 0x20000 | D3DDEVCAPS_HWRASTERIZATION;
constexpr DWORD primitiveMiscCaps = 0x2 | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                                    D3DPMISCCAPS_COLORWRITEENABLE | 0x100 | 0x200 | 0x400 | D3DPMISCCAPS_BLENDOP |
                                    0x4000 | 0x8000 | 0x10000 | D3DPMISCCAPS_SEPARATEALPHABLEND | 0x40000 |
                                    0x80000 | 0x100000;
// Each interval is a bit of its own, so the OR gives 0x8000000F. D3DPRESENT_INTERVAL_DEFAULT is 0
// and has no bit to report.
constexpr DWORD allPresentIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                                      D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_THREE |
                                      D3DPRESENT_INTERVAL_FOUR;
constexpr DWORD declTypesUbyte4ToFloat16 = 0x30F;
constexpr DWORD stretchRectPointAndLinear = 0x03000300;

using DwordField = DWORD D3DCAPS9::*;

// Pairs a name with a pointer to member, so one table serves any D3DCAPS9 object. Only DWORD
// fields fit: the float limits such as MaxPointSize and the nested VS20Caps and PS20Caps are
// absent, and so are the device type and the adapter ordinals, which a description therefore
// cannot change by name. The array size must grow with each entry added.
constexpr std::array<std::pair<std::string_view, DwordField>, 52> dwordFields{{
    {"Caps", &D3DCAPS9::Caps},
    {"Caps2", &D3DCAPS9::Caps2},
    {"Caps3", &D3DCAPS9::Caps3},
    {"PresentationIntervals", &D3DCAPS9::PresentationIntervals},
    {"CursorCaps", &D3DCAPS9::CursorCaps},
    {"DevCaps", &D3DCAPS9::DevCaps},
    {"PrimitiveMiscCaps", &D3DCAPS9::PrimitiveMiscCaps},
    {"RasterCaps", &D3DCAPS9::RasterCaps},
    {"ZCmpCaps", &D3DCAPS9::ZCmpCaps},
    {"SrcBlendCaps", &D3DCAPS9::SrcBlendCaps},
    {"DestBlendCaps", &D3DCAPS9::DestBlendCaps},
    {"AlphaCmpCaps", &D3DCAPS9::AlphaCmpCaps},
    {"ShadeCaps", &D3DCAPS9::ShadeCaps},
    {"TextureCaps", &D3DCAPS9::TextureCaps},
    {"TextureFilterCaps", &D3DCAPS9::TextureFilterCaps},
    {"CubeTextureFilterCaps", &D3DCAPS9::CubeTextureFilterCaps},
    {"VolumeTextureFilterCaps", &D3DCAPS9::VolumeTextureFilterCaps},
    {"TextureAddressCaps", &D3DCAPS9::TextureAddressCaps},
    {"VolumeTextureAddressCaps", &D3DCAPS9::VolumeTextureAddressCaps},
    {"LineCaps", &D3DCAPS9::LineCaps},
    {"MaxTextureWidth", &D3DCAPS9::MaxTextureWidth},
    {"MaxTextureHeight", &D3DCAPS9::MaxTextureHeight},
    {"MaxVolumeExtent", &D3DCAPS9::MaxVolumeExtent},
    {"MaxTextureRepeat", &D3DCAPS9::MaxTextureRepeat},
    {"MaxTextureAspectRatio", &D3DCAPS9::MaxTextureAspectRatio},
    {"MaxAnisotropy", &D3DCAPS9::MaxAnisotropy},
    {"StencilCaps", &D3DCAPS9::StencilCaps},
    {"FVFCaps", &D3DCAPS9::FVFCaps},
    {"TextureOpCaps", &D3DCAPS9::TextureOpCaps},
    {"MaxTextureBlendStages", &D3DCAPS9::MaxTextureBlendStages},
    {"MaxSimultaneousTextures", &D3DCAPS9::MaxSimultaneousTextures},
    {"VertexProcessingCaps", &D3DCAPS9::VertexProcessingCaps},
    {"MaxActiveLights", &D3DCAPS9::MaxActiveLights},
    {"MaxUserClipPlanes", &D3DCAPS9::MaxUserClipPlanes},
    {"MaxVertexBlendMatrices", &D3DCAPS9::MaxVertexBlendMatrices},
    {"MaxVertexBlendMatrixIndex", &D3DCAPS9::MaxVertexBlendMatrixIndex},
    {"MaxPrimitiveCount", &D3DCAPS9::MaxPrimitiveCount},
    {"MaxVertexIndex", &D3DCAPS9::MaxVertexIndex},
    {"MaxStreams", &D3DCAPS9::MaxStreams},
    {"MaxStreamStride", &D3DCAPS9::MaxStreamStride},
    {"VertexShaderVersion", &D3DCAPS9::VertexShaderVersion},
    {"MaxVertexShaderConst", &D3DCAPS9::MaxVertexShaderConst},
    {"PixelShaderVersion", &D3DCAPS9::PixelShaderVersion},
    {"DevCaps2", &D3DCAPS9::DevCaps2},
    {"DeclTypes", &D3DCAPS9::DeclTypes},
    {"NumSimultaneousRTs", &D3DCAPS9::NumSimultaneousRTs},
    {"StretchRectFilterCaps", &D3DCAPS9::StretchRectFilterCaps},
    {"VertexTextureFilterCaps", &D3DCAPS9::VertexTextureFilterCaps},
    {"MaxVShaderInstructionsExecuted", &D3DCAPS9::MaxVShaderInstructionsExecuted},
    {"MaxPShaderInstructionsExecuted", &D3DCAPS9::MaxPShaderInstructionsExecuted},
    {"MaxVertexShader30InstructionSlots", &D3DCAPS9::MaxVertexShader30InstructionSlots},
    {"MaxPixelShader30InstructionSlots", &D3DCAPS9::MaxPixelShader30InstructionSlots},
}};

} // namespace

D3DCAPS9 defaultCaps(D3DDEVTYPE type, UINT adapterOrdinal)
{
    // Zeroed first: fields not assigned below, RasterCaps and StencilCaps among them, report 0
    // until a description sets them.
    D3DCAPS9 caps{};
    caps.DeviceType = type;
    caps.AdapterOrdinal = adapterOrdinal;
    caps.Caps = D3DCAPS_READ_SCANLINE;
    caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANCALIBRATEGAMMA | D3DCAPS2_CANMANAGERESOURCE |
                 D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP;
    caps.Caps3 = caps3CopyAndSrgbPresentation;
    caps.PresentationIntervals = allPresentIntervals;
    caps.CursorCaps = D3DCURSORCAPS_COLOR;
    caps.DevCaps = devCapsOfHardware | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    caps.PrimitiveMiscCaps = primitiveMiscCaps;
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxVolumeExtent = 512;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 16;
    caps.MaxVertexW = 1e10f;
    caps.GuardBandLeft = -1e8f;
    caps.GuardBandTop = -1e8f;
    caps.GuardBandRight = 1e8f;
    caps.GuardBandBottom = 1e8f;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxPointSize = 8192.0f;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    // The macro packs the version under a marker: 3.0 gives 0xFFFE0300 here and 0xFFFF0300 for the
    // pixel shader below. A description that changes either field must give the packed number, not
    // "3.0".
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.PixelShader1xMaxValue = 65504.0f;
    // Each adapter is the master of a group holding only itself, so adapter 1 reports master 1 and
    // a group of one.
    caps.MasterAdapterOrdinal = adapterOrdinal;
    caps.NumberOfAdaptersInGroup = 1;
    caps.DeclTypes = declTypesUbyte4ToFloat16;
    caps.NumSimultaneousRTs = 4;
    caps.StretchRectFilterCaps = stretchRectPointAndLinear;
    // Filled by position, so the values must follow the member order: capability bits, dynamic
    // flow control depth, temporaries, static flow control depth, and for pixel shaders also the
    // instruction slots.
    caps.VS20Caps = {1, 24, 32, 4};
    caps.PS20Caps = {0x1F, 24, 32, 4, 512};
    caps.MaxVShaderInstructionsExecuted = 65535;
    caps.MaxPShaderInstructionsExecuted = 65535;
    caps.MaxVertexShader30InstructionSlots = 512;
    caps.MaxPixelShader30InstructionSlots = 512;
    return caps;
}

// Compares whole names, case included. The pointer leads into the caller's caps and lasts only as
// long as they do: for "MaxStreams" it points to caps.MaxStreams, which defaultCaps set to 16.
// Callers must test for null before writing through it.
DWORD* capsField(D3DCAPS9& caps, std::string_view name)
{
    for (const auto& [fieldName, field] : dwordFields) {
        if (fieldName == name)
            return &(caps.*field);
    }
    return nullptr;
}

} // namespace d3d9rt
