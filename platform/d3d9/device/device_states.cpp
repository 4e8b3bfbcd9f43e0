/*
 * Holds the render, texture-stage, sampler and transform states of a device and gives them their
 * initial values. The default tables serve twice: reset writes their values, and the lookup tables
 * built from them at compile time decide which state numbers are accepted. Each setter and getter
 * asks a slot function for the address of its value, then hands that to store or load, which turn
 * a null address into D3DERR_INVALIDCALL. A state added to a default table therefore becomes both
 * initialised and settable.
 */
#include "platform/d3d9/device/device_states.h"

#include <optional>
#include <utility>

namespace d3d9rt {
namespace {

// States are stored as DWORDs, so float-valued ones hold the bits of an IEEE single. This is 1.0f:
// exponent field 127, mantissa 0.
constexpr DWORD floatOne = 0x3F800000;
// The bits of 64.0f: the exponent field is 133, and 133 - 127 = 6 gives 2 to the power 6.
constexpr DWORD floatSixtyFour = 0x42800000;
// One bit each for red, green, blue and alpha: 1 + 2 + 4 + 8 = 15.
constexpr DWORD allColourChannels = 0xF;
// Leaves no bit out when used as a mask; as a colour, for the texture and blend factors, it is
// opaque white.
constexpr DWORD allBits = 0xFFFFFFFF;

// Every render state with the value of a new device (ZENABLE depends on the depth buffer).
constexpr std::pair<D3DRENDERSTATETYPE, DWORD> renderDefaults[] = {
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, 0},
    {D3DRS_FOGSTART, 0},
    {D3DRS_FOGEND, floatOne},
    {D3DRS_FOGDENSITY, floatOne},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, allBits},
    {D3DRS_STENCILWRITEMASK, allBits},
    {D3DRS_TEXTUREFACTOR, allBits},
    {D3DRS_WRAP0, 0},
    {D3DRS_WRAP1, 0},
    {D3DRS_WRAP2, 0},
    {D3DRS_WRAP3, 0},
    {D3DRS_WRAP4, 0},
    {D3DRS_WRAP5, 0},
    {D3DRS_WRAP6, 0},
    {D3DRS_WRAP7, 0},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_AMBIENT, 0},
    {D3DRS_FOGVERTEXMODE, 0},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_NORMALIZENORMALS, FALSE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_VERTEXBLEND, 0},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_POINTSIZE, floatOne},
    {D3DRS_POINTSIZE_MIN, floatOne},
    {D3DRS_POINTSPRITEENABLE, FALSE},
    {D3DRS_POINTSCALEENABLE, FALSE},
    {D3DRS_POINTSCALE_A, floatOne},
    {D3DRS_POINTSCALE_B, 0},
    {D3DRS_POINTSCALE_C, 0},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
    {D3DRS_MULTISAMPLEMASK, allBits},
    {D3DRS_PATCHEDGESTYLE, D3DPATCHEDGE_DISCRETE},
    {D3DRS_DEBUGMONITORTOKEN, 0},
    {D3DRS_POINTSIZE_MAX, floatSixtyFour},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, allColourChannels},
    {D3DRS_TWEENFACTOR, 0},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_POSITIONDEGREE, D3DDEGREE_CUBIC},
    {D3DRS_NORMALDEGREE, D3DDEGREE_LINEAR},
    {D3DRS_SCISSORTESTENABLE, FALSE},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
    {D3DRS_ANTIALIASEDLINEENABLE, FALSE},
    {D3DRS_MINTESSELLATIONLEVEL, floatOne},
    {D3DRS_MAXTESSELLATIONLEVEL, floatOne},
    {D3DRS_ADAPTIVETESS_X, 0},
    {D3DRS_ADAPTIVETESS_Y, 0},
    {D3DRS_ADAPTIVETESS_Z, floatOne},
    {D3DRS_ADAPTIVETESS_W, 0},
    {D3DRS_ENABLEADAPTIVETESSELLATION, FALSE},
    {D3DRS_TWOSIDEDSTENCILMODE, FALSE},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_COLORWRITEENABLE1, allColourChannels},
    {D3DRS_COLORWRITEENABLE2, allColourChannels},
    {D3DRS_COLORWRITEENABLE3, allColourChannels},
    {D3DRS_BLENDFACTOR, allBits},
    {D3DRS_SRGBWRITEENABLE, FALSE},
    {D3DRS_DEPTHBIAS, 0},
    {D3DRS_WRAP8, 0},
    {D3DRS_WRAP9, 0},
    {D3DRS_WRAP10, 0},
    {D3DRS_WRAP11, 0},
    {D3DRS_WRAP12, 0},
    {D3DRS_WRAP13, 0},
    {D3DRS_WRAP14, 0},
    {D3DRS_WRAP15, 0},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

// Texture-stage states of every stage; the operations and the coordinate index depend on the stage.
constexpr std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stageDefaults[] = {
    {D3DTSS_COLOROP, D3DTOP_DISABLE},     {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT},    {D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_BUMPENVMAT00, 0},             {D3DTSS_BUMPENVMAT01, 0},
    {D3DTSS_BUMPENVMAT10, 0},             {D3DTSS_BUMPENVMAT11, 0},
    {D3DTSS_TEXCOORDINDEX, 0},            {D3DTSS_BUMPENVLSCALE, 0},
    {D3DTSS_BUMPENVLOFFSET, 0},           {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {D3DTSS_COLORARG0, D3DTA_CURRENT},    {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
    {D3DTSS_RESULTARG, D3DTA_CURRENT},    {D3DTSS_CONSTANT, 0},
};

// These values are the same for every sampler, so reset applies them without the per-stage
// corrections that texture stages need.
constexpr std::pair<D3DSAMPLERSTATETYPE, DWORD> samplerDefaults[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP}, {D3DSAMP_BORDERCOLOR, 0},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},   {D3DSAMP_MINFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},    {D3DSAMP_MIPMAPLODBIAS, 0},
    {D3DSAMP_MAXMIPLEVEL, 0},             {D3DSAMP_MAXANISOTROPY, 1},
    {D3DSAMP_SRGBTEXTURE, 0},             {D3DSAMP_ELEMENTINDEX, 0},
    {D3DSAMP_DMAPOFFSET, 0},
};

// Which indices of a state table name a state.
template <std::size_t size, class Defaults>
constexpr std::array<bool, size> knownStates(const Defaults& defaults)
{
    // Starts all false, so gaps in the numbering stay unknown. A default whose number did not fit
    // in size would stop the constexpr tables below from compiling.
    std::array<bool, size> known{};
    for (const auto& [state, value] : defaults)
        known[state] = true;
    return known;
}

constexpr auto knownRenderStates = knownStates<256>(renderDefaults);
// The size is the highest state number plus one: D3DTSS_CONSTANT is 32, hence 33. Likewise
// D3DSAMP_DMAPOFFSET is 13, hence 14 below.
constexpr auto knownStageStates = knownStates<33>(stageDefaults);
constexpr auto knownSamplerStates = knownStates<14>(samplerDefaults);

template <std::size_t size>
bool isKnown(const std::array<bool, size>& known, DWORD index)
{
    // The range test must come first, since index is whatever number the application passed and
    // may lie far beyond the table.
    return index < size && known[index];
}

std::optional<std::size_t> samplerIndex(DWORD sampler)
{
    if (sampler < DeviceStates::pixelSamplerCount)
        return sampler;
    // The displacement-map sampler and the four vertex samplers are numbered consecutively from
    // 256 to 260, so they pack into five places after the pixel samplers: D3DDMAPSAMPLER takes the
    // first and D3DVERTEXTEXTURESAMPLER3 the fifth.
    if (sampler >= D3DDMAPSAMPLER && sampler <= D3DVERTEXTEXTURESAMPLER3)
        return DeviceStates::pixelSamplerCount + (sampler - D3DDMAPSAMPLER);
    return std::nullopt;
}

std::optional<std::size_t> transformIndex(D3DTRANSFORMSTATETYPE type)
{
    // Transform numbers are sparse, so they are packed: view (2) and projection (3) become 0 and
    // 1.
    if (type == D3DTS_VIEW || type == D3DTS_PROJECTION)
        return type - D3DTS_VIEW;
    // Texture matrices 16 to 23 become 2 to 9.
    if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7)
        return 2 + (type - D3DTS_TEXTURE0);
    // The 256 world matrices, numbered 256 to 511, become 10 to 265, so transforms_ needs 266
    // places. D3DTS_WORLDMATRIX(5), which is 261, lands at 15.
    if (type >= D3DTS_WORLD && type <= D3DTS_WORLDMATRIX(255))
        return 10 + (type - D3DTS_WORLD);
    return std::nullopt;
}

template <class Value>
HRESULT store(Value* slot, const Value& value)
{
    // A null slot means the state or its stage is unknown; nothing is written then.
    if (slot == nullptr)
        return D3DERR_INVALIDCALL;
    *slot = value;
    return D3D_OK;
}

template <class Value>
HRESULT load(const Value* slot, Value& value)
{
    // On failure value is left as the caller had it.
    if (slot == nullptr)
        return D3DERR_INVALIDCALL;
    value = *slot;
    return D3D_OK;
}

constexpr D3DMATRIX identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

} // namespace

void DeviceStates::reset(bool autoDepthStencil)
{
    // Clears the places that no default names, so the whole array has a definite content after a
    // reset.
    render_.fill(0);
    for (const auto& [state, value] : renderDefaults)
        render_[state] = value;
    // Has to follow the loop, which has just written the table's D3DZB_FALSE.
    render_[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;

    for (DWORD stage = 0; stage < stageCount; ++stage) {
        auto& states = stages_[stage];
        states.fill(0);
        for (const auto& [type, value] : stageDefaults)
            states[type] = value;
        // Each stage reads the coordinate set of its own number by default, so stage 3 uses set 3;
        // this replaces the 0 from the table.
        states[D3DTSS_TEXCOORDINDEX] = stage;
    }
    // The table disables every stage; stage 0 alone is then switched on. With the default
    // arguments its colour is texture times current and its alpha is the texture's. Moved above
    // the loop, these two lines would be overwritten.
    stages_[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stages_[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;

    for (auto& states : samplers_) {
        states.fill(0);
        for (const auto& [type, value] : samplerDefaults)
            states[type] = value;
    }
    // Identity rather than zero, so a transform that was never set leaves vertices unchanged.
    transforms_.fill(identity);
    material_ = {};
}

HRESULT DeviceStates::setRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // Only the state number is checked; any value is stored for a known state, even one outside
    // the state's own enumeration.
    return store(renderSlot(*this, state), value);
}

HRESULT DeviceStates::renderState(D3DRENDERSTATETYPE state, DWORD& value) const
{
    // Here *this is const, so the slot function yields a pointer to const, which is what load
    // takes.
    return load(renderSlot(*this, state), value);
}

HRESULT DeviceStates::setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    return store(stageSlot(*this, stage, type), value);
}

HRESULT DeviceStates::textureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD& value) const
{
    return load(stageSlot(*this, stage, type), value);
}

HRESULT DeviceStates::setSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    return store(samplerSlot(*this, sampler, type), value);
}

HRESULT DeviceStates::samplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD& value) const
{
    return load(samplerSlot(*this, sampler, type), value);
}

HRESULT DeviceStates::setTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix)
{
    return store(transformSlot(*this, type), matrix);
}

HRESULT DeviceStates::transform(D3DTRANSFORMSTATETYPE type, D3DMATRIX& matrix) const
{
    return load(transformSlot(*this, type), matrix);
}

// One template serves setters and getters: Self is deduced as const or non-const, and the pointer
// follows. The return type is spelled out with decltype so that the callers above can use the
// function before its body appears.
template <class Self>
auto DeviceStates::renderSlot(Self& self, DWORD state) -> decltype(&self.render_[0])
{
    return isKnown(knownRenderStates, state) ? &self.render_[state] : nullptr;
}

template <class Self>
auto DeviceStates::stageSlot(Self& self, DWORD stage, DWORD type) -> decltype(&self.stages_[0][0])
{
    // Both numbers are checked before the address is formed, so a bad stage or type never indexes
    // stages_.
    return stage < stageCount && isKnown(knownStageStates, type) ? &self.stages_[stage][type] : nullptr;
}

template <class Self>
auto DeviceStates::samplerSlot(Self& self, DWORD sampler, DWORD type) -> decltype(&self.samplers_[0][0])
{
    const std::optional<std::size_t> index = samplerIndex(sampler);
    // The optional is tested before it is dereferenced; an unknown sampler and an unknown type
    // both end as null.
    return index && isKnown(knownSamplerStates, type) ? &self.samplers_[*index][type] : nullptr;
}

template <class Self>
auto DeviceStates::transformSlot(Self& self, D3DTRANSFORMSTATETYPE type) -> decltype(&self.transforms_[0])
{
    const std::optional<std::size_t> index = transformIndex(type);
    // No table of known states is needed here, because transformIndex itself rejects numbers
    // outside its three groups.
    return index ? &self.transforms_[*index] : nullptr;
}

} // namespace d3d9rt
