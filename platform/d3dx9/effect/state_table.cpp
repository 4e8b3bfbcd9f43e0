/*
 * Looks up, by name and without regard to case, the Direct3D 9 states that effect source can
 * assign and the numbers behind value names. A caller gets a StateInfo from findRenderState or
 * findSamplerState and then passes its kind to stateValue with the value's name, since one name
 * can mean different numbers for different kinds. Lookups are linear scans over constant tables,
 * so no state changes and calls may run on several threads at once.
 */
#include "platform/d3dx9/effect/state_table.h"

#include "platform/d3d9/d3d9_states.h"

#include <array>
#include <strings.h>

namespace d3dxfx {
namespace {

using K = StateValueKind;

// The array size is written out and must change with the rows. Too many rows do not compile, but
// too few leave entries with an empty name at the end, which sameName would match to an empty
// name. The kind in each row decides which value names stateValue accepts for that state.
constexpr std::array<StateInfo, 35> renderStates = {{
    {"ZEnable", D3DRS_ZENABLE, K::Bool},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE, K::Bool},
    {"ZFunc", D3DRS_ZFUNC, K::Compare},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, K::Bool},
    {"SrcBlend", D3DRS_SRCBLEND, K::Blend},
    {"DestBlend", D3DRS_DESTBLEND, K::Blend},
    {"BlendOp", D3DRS_BLENDOP, K::BlendOp},
    {"SeparateAlphaBlendEnable", D3DRS_SEPARATEALPHABLENDENABLE, K::Bool},
    {"SrcBlendAlpha", D3DRS_SRCBLENDALPHA, K::Blend},
    {"DestBlendAlpha", D3DRS_DESTBLENDALPHA, K::Blend},
    {"BlendOpAlpha", D3DRS_BLENDOPALPHA, K::BlendOp},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, K::Bool},
    {"AlphaRef", D3DRS_ALPHAREF, K::Number},
    {"AlphaFunc", D3DRS_ALPHAFUNC, K::Compare},
    {"CullMode", D3DRS_CULLMODE, K::Cull},
    {"FillMode", D3DRS_FILLMODE, K::Fill},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE, K::ColorMask},
    {"StencilEnable", D3DRS_STENCILENABLE, K::Bool},
    {"StencilFail", D3DRS_STENCILFAIL, K::StencilOp},
    {"StencilZFail", D3DRS_STENCILZFAIL, K::StencilOp},
    {"StencilPass", D3DRS_STENCILPASS, K::StencilOp},
    {"StencilFunc", D3DRS_STENCILFUNC, K::Compare},
    {"StencilRef", D3DRS_STENCILREF, K::Number},
    {"StencilMask", D3DRS_STENCILMASK, K::Number},
    {"StencilWriteMask", D3DRS_STENCILWRITEMASK, K::Number},
    {"TwoSidedStencilMode", D3DRS_TWOSIDEDSTENCILMODE, K::Bool},
    {"CCW_StencilFail", D3DRS_CCW_STENCILFAIL, K::StencilOp},
    {"CCW_StencilZFail", D3DRS_CCW_STENCILZFAIL, K::StencilOp},
    {"CCW_StencilPass", D3DRS_CCW_STENCILPASS, K::StencilOp},
    {"CCW_StencilFunc", D3DRS_CCW_STENCILFUNC, K::Compare},
    {"ScissorTestEnable", D3DRS_SCISSORTESTENABLE, K::Bool},
    {"SRGBWriteEnable", D3DRS_SRGBWRITEENABLE, K::Bool},
    {"DepthBias", D3DRS_DEPTHBIAS, K::Float},
    {"SlopeScaleDepthBias", D3DRS_SLOPESCALEDEPTHBIAS, K::Float},
    {"FogEnable", D3DRS_FOGENABLE, K::Bool},
}};

// These are D3DSAMP_ numbers, counted separately from the D3DRS_ ones above. A StateInfo does not
// tell which table it came from, so the caller has to know which lookup it used.
constexpr std::array<StateInfo, 10> samplerStates = {{
    {"AddressU", D3DSAMP_ADDRESSU, K::Address},
    {"AddressV", D3DSAMP_ADDRESSV, K::Address},
    {"AddressW", D3DSAMP_ADDRESSW, K::Address},
    {"BorderColor", D3DSAMP_BORDERCOLOR, K::Number},
    {"MagFilter", D3DSAMP_MAGFILTER, K::Filter},
    {"MinFilter", D3DSAMP_MINFILTER, K::Filter},
    {"MipFilter", D3DSAMP_MIPFILTER, K::Filter},
    {"MipMapLodBias", D3DSAMP_MIPMAPLODBIAS, K::Float},
    {"MaxMipLevel", D3DSAMP_MAXMIPLEVEL, K::Number},
    {"MaxAnisotropy", D3DSAMP_MAXANISOTROPY, K::Number},
}};

// One value name within one kind. The kind is part of the key: None is 1 for Cull but 0 for
// Filter, and Zero is 1 for Blend but 2 for StencilOp. Float has no rows, so stateValue finds
// nothing for it. The ColorMask values are bits, All being 1 + 2 + 4 + 8 = 15.
struct ValueName {
    K kind;
    std::string_view name;
    DWORD value;
};

// The public values of the Direct3D 9 enumerations, by the names effects give them.
constexpr std::array<ValueName, 62> valueNames = {{
    {K::Bool, "True", 1}, {K::Bool, "False", 0},
    {K::Compare, "Never", 1}, {K::Compare, "Less", 2}, {K::Compare, "Equal", 3}, {K::Compare, "LessEqual", 4},
    {K::Compare, "Greater", 5}, {K::Compare, "NotEqual", 6}, {K::Compare, "GreaterEqual", 7},
    {K::Compare, "Always", 8},
    {K::Blend, "Zero", 1}, {K::Blend, "One", 2}, {K::Blend, "SrcColor", 3}, {K::Blend, "InvSrcColor", 4},
    {K::Blend, "SrcAlpha", 5}, {K::Blend, "InvSrcAlpha", 6}, {K::Blend, "DestAlpha", 7},
    {K::Blend, "InvDestAlpha", 8}, {K::Blend, "DestColor", 9}, {K::Blend, "InvDestColor", 10},
    {K::Blend, "SrcAlphaSat", 11}, {K::Blend, "BothSrcAlpha", 12}, {K::Blend, "BothInvSrcAlpha", 13},
    {K::Blend, "BlendFactor", 14}, {K::Blend, "InvBlendFactor", 15},
    {K::BlendOp, "Add", 1}, {K::BlendOp, "Subtract", 2}, {K::BlendOp, "RevSubtract", 3}, {K::BlendOp, "Min", 4},
    {K::BlendOp, "Max", 5},
    {K::Cull, "None", 1}, {K::Cull, "CW", 2}, {K::Cull, "CCW", 3},
    {K::Fill, "Point", 1}, {K::Fill, "Wireframe", 2}, {K::Fill, "Solid", 3},
    {K::StencilOp, "Keep", 1}, {K::StencilOp, "Zero", 2}, {K::StencilOp, "Replace", 3},
    {K::StencilOp, "IncrSat", 4}, {K::StencilOp, "DecrSat", 5}, {K::StencilOp, "Invert", 6},
    {K::StencilOp, "Incr", 7}, {K::StencilOp, "Decr", 8},
    {K::ColorMask, "Red", 1}, {K::ColorMask, "Green", 2}, {K::ColorMask, "Blue", 4}, {K::ColorMask, "Alpha", 8},
    {K::Address, "Wrap", 1}, {K::Address, "Mirror", 2}, {K::Address, "Clamp", 3}, {K::Address, "Border", 4},
    {K::Address, "MirrorOnce", 5},
    {K::Filter, "None", 0}, {K::Filter, "Point", 1}, {K::Filter, "Linear", 2}, {K::Filter, "Anisotropic", 3},
    {K::Filter, "PyramidalQuad", 6}, {K::Filter, "GaussianQuad", 7},
    {K::Number, "True", 1}, {K::Number, "False", 0}, {K::ColorMask, "All", 15},
}};

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes go first because a string_view need not end in a null character: the comparison
    // then stays inside both, and a prefix such as Src does not match SrcBlend.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The result points into a table with static storage, so it stays valid and is not the caller's to
// free.
template <std::size_t N>
const StateInfo* find(const std::array<StateInfo, N>& table, std::string_view name)
{
    for (const StateInfo& info : table)
        if (sameName(info.name, name))
            return &info;
    return nullptr;
}

} // namespace

const StateInfo* findRenderState(std::string_view name)
{
    return find(renderStates, name);
}

const StateInfo* findSamplerState(std::string_view name)
{
    return find(samplerStates, name);
}

std::optional<DWORD> stateValue(StateValueKind kind, std::string_view name)
{
    // One name is matched at a time: Red gives 1 with ColorMask, but text such as Red|Blue matches
    // no row.
    for (const ValueName& value : valueNames)
        if (value.kind == kind && sameName(value.name, name))
            return value.value;
    return std::nullopt;
}

} // namespace d3dxfx
