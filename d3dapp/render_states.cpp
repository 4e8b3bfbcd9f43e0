/*
 * Sends render, texture-stage and sampler states to the Direct3D device from tables indexed by
 * state number, and keeps a set of default tables. An entry equal to unchangedState is skipped, so
 * a table can describe just a few states. init must come first, since it stores the device and
 * builds the defaults that applyDefaults and getDefaults use. The flag defaultsCurrent_ lets
 * applyDefaults skip a resend, and world_ with worldIdentity_ does the same for the world matrix.
 * All of this is static state, shared by every user of the class.
 */
#include "d3dapp/render_states.h"

#include "platform/d3dx9/math/d3dx9_math.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

// State numbers are used directly as indices, so each size must be greater than the highest number
// listed in the default values below.
constexpr std::size_t renderStateCount = 256;
constexpr std::size_t stageStateCount = 64;
constexpr std::size_t samplerStateCount = 32;

// States missing from this list stay at unchangedState, and applying the defaults leaves them as
// the device has them. The alpha test here passes alpha values from 0x21, which is 33 of 255: a
// pixel with 32 is dropped and one with 33 is kept.
constexpr std::pair<D3DRENDERSTATETYPE, std::uint32_t> defaultRenderStateValues[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},
    {D3DRS_SHADEMODE, D3DSHADE_PHONG},
    {D3DRS_ZWRITEENABLE, 1},
    {D3DRS_ALPHATESTENABLE, 1},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0x21},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
    {D3DRS_DITHERENABLE, 0},
    {D3DRS_ALPHABLENDENABLE, 0},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_SPECULARENABLE, 0},
    {D3DRS_STENCILENABLE, 0},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    {D3DRS_WRAP0, 0},
    {D3DRS_WRAP1, 0},
    {D3DRS_CLIPPING, 1},
    {D3DRS_LIGHTING, 0},
    {D3DRS_AMBIENT, 0xFF020202},
    {D3DRS_COLORVERTEX, 1},
    {D3DRS_NORMALIZENORMALS, 0},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFF},
    {D3DRS_SRGBWRITEENABLE, 0},
    {D3DRS_DEPTHBIAS, 0},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

// These are the values of stage 0, where D3DTA_CURRENT means the diffuse colour, so texture and
// diffuse are multiplied. buildDefaultTables changes two of them for the later stages.
constexpr std::pair<D3DTEXTURESTAGESTATETYPE, std::uint32_t> defaultStageStateValues[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE},
    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT},
    {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_TEXCOORDINDEX, 0},
    {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {D3DTSS_COLORARG0, D3DTA_CURRENT},
    {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
};

constexpr std::pair<D3DSAMPLERSTATETYPE, std::uint32_t> defaultSamplerStateValues[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP},
    {D3DSAMP_BORDERCOLOR, 0xFFFFFFFF},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    {D3DSAMP_MINFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPMAPLODBIAS, std::bit_cast<std::uint32_t>(-1.0f)},
    {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MAXANISOTROPY, 3},
    {D3DSAMP_SRGBTEXTURE, 0},
};

// Resizes the table, marks every entry unchanged and writes the listed values.
template <typename State, std::size_t N>
void fillTable(RenderStates::StateTable& table, std::size_t size, const std::pair<State, std::uint32_t> (&values)[N])
{
    // assign overwrites old entries too, so building the tables again leaves nothing from before.
    table.assign(size, RenderStates::unchangedState);
    for (const auto& [state, value] : values)
        table[state] = value;
}

D3DMATRIX identityMatrix()
{
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    return identity;
}

} // namespace

void RenderStates::buildDefaultTables()
{
    fillTable(defaultRenderStates_, renderStateCount, defaultRenderStateValues);
    fillTable(defaultStageStates_[0], stageStateCount, defaultStageStateValues);
    // Later stages copy stage 0 but have their colour operation disabled, which ends texture
    // blending after stage 0. Each also reads the coordinate set of its own number, so stage 3 is
    // ready to use set 3 once it is enabled.
    for (int stage = 1; stage < stageCount; ++stage) {
        defaultStageStates_[stage] = defaultStageStates_[0];
        defaultStageStates_[stage][D3DTSS_COLOROP] = D3DTOP_DISABLE;
        defaultStageStates_[stage][D3DTSS_TEXCOORDINDEX] = static_cast<std::uint32_t>(stage);
    }
    fillTable(defaultSamplerStates_[0], samplerStateCount, defaultSamplerStateValues);
    for (int sampler = 1; sampler < samplerCount; ++sampler)
        defaultSamplerStates_[sampler] = defaultSamplerStates_[0];
}

// The device and the tables must be in place before sendDefaults, which uses both. world_ starts
// as identity while worldIdentity_ is false, so the first setWorldIdentity still reaches the
// device, whereas setWorld with an identity matrix finds it equal and sends nothing.
void RenderStates::init(IDirect3DDevice9* device)
{
    world_ = identityMatrix();
    worldIdentity_ = false;
    device_ = device;
    buildDefaultTables();
    if (!defaultsCurrent_)
        sendDefaults();
}

void RenderStates::sendDefaults()
{
    apply(defaultRenderStates_, defaultStageStates_, defaultSamplerStates_);
    // Set after apply, because each of the three steps inside apply clears the flag.
    defaultsCurrent_ = true;
}

void RenderStates::applyDefaults()
{
    if (!defaultsCurrent_)
        sendDefaults();
}

// Writes each listed state without asking the device for its present value. The flag is cleared
// even if the table held nothing to send.
void RenderStates::applyRenderStates(const StateTable& states)
{
    for (std::size_t state = 0; state < states.size(); ++state)
        if (states[state] != unchangedState)
            device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), states[state]);
    defaultsCurrent_ = false;
}

void RenderStates::applyStageStates(const StateTable stages[stageCount])
{
    for (int stage = 0; stage < stageCount; ++stage)
        for (std::size_t type = 0; type < stages[stage].size(); ++type)
            if (stages[stage][type] != unchangedState)
                device_->SetTextureStageState(static_cast<DWORD>(stage), static_cast<D3DTEXTURESTAGESTATETYPE>(type),
                                              stages[stage][type]);
    defaultsCurrent_ = false;
}

// Unlike the other two table methods, this one reads the device's value first and writes only a
// difference. When the read fails, that state is not written.
void RenderStates::applySamplerStates(const StateTable samplers[samplerCount])
{
    for (int sampler = 0; sampler < samplerCount; ++sampler) {
        for (std::size_t type = 0; type < samplers[sampler].size(); ++type) {
            const std::uint32_t value = samplers[sampler][type];
            if (value == unchangedState)
                continue;
            const auto samplerType = static_cast<D3DSAMPLERSTATETYPE>(type);
            DWORD current = 0;
            if (SUCCEEDED(device_->GetSamplerState(static_cast<DWORD>(sampler), samplerType, &current)) &&
                current != value)
                device_->SetSamplerState(static_cast<DWORD>(sampler), samplerType, value);
        }
    }
    defaultsCurrent_ = false;
}

void RenderStates::apply(const StateTable& states, const StateTable stages[stageCount],
                         const StateTable samplers[samplerCount])
{
    applyRenderStates(states);
    applyStageStates(stages);
    applySamplerStates(samplers);
}

// Hands out copies, so a caller can alter a few entries and pass the tables to apply without
// touching the defaults. The arrays must have room for stageCount and samplerCount tables.
void RenderStates::getDefaults(StateTable& states, StateTable stages[stageCount], StateTable samplers[samplerCount])
{
    states = defaultRenderStates_;
    for (int stage = 0; stage < stageCount; ++stage)
        stages[stage] = defaultStageStates_[stage];
    for (int sampler = 0; sampler < samplerCount; ++sampler)
        samplers[sampler] = defaultSamplerStates_[sampler];
}

HRESULT RenderStates::setWorld(const float matrix[16])
{
    // The comparison is bytewise, so 0.0 and -0.0 count as different and merely cause one more
    // send.
    if (std::memcmp(matrix, &world_, sizeof world_) == 0)
        return S_OK;
    std::memcpy(&world_, matrix, sizeof world_);
    // Cleared without checking whether the new matrix is the identity; at worst setWorldIdentity
    // sends it once more.
    worldIdentity_ = false;
    return device_->SetTransform(D3DTS_WORLD, &world_);
}

HRESULT RenderStates::setWorldIdentity()
{
    // The flag stands in for a matrix comparison; setWorld clears it whenever it stores another
    // matrix.
    if (worldIdentity_)
        return S_OK;
    world_ = identityMatrix();
    worldIdentity_ = true;
    return device_->SetTransform(D3DTS_WORLD, &world_);
}

// Takes a matrix in the transposed layout. Element 3 of the input ends up in m[3][0], where
// Direct3D keeps the x translation. The comparison in setWorld is made on the transposed matrix,
// the form that world_ holds.
HRESULT RenderStates::setWorldFromEngine(const float matrix[16])
{
    D3DMATRIX transposed;
    toD3DXMatrixTransposed(matrix, &transposed);
    return setWorld(&transposed.m[0][0]);
}

D3DMATRIX* toD3DXMatrixTransposed(const float matrix[16], D3DMATRIX* out)
{
    D3DXMATRIX transposed;
    // The input is copied whole before out is written, so both may be the same matrix.
    std::memcpy(transposed.m, matrix, sizeof transposed.m);
    D3DXMatrixTranspose(&transposed, &transposed);
    *out = transposed;
    return out;
}

// Asks the device for the present value and skips a write that would change nothing. A failed read
// is returned and nothing is written.
HRESULT RenderStates::setSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    DWORD current = 0;
    if (const HRESULT result = device_->GetSamplerState(sampler, type, &current); FAILED(result))
        return result;
    if (current == value)
        return S_OK;
    // Cleared only when a write follows, so setting a sampler to the value it already has does not
    // make applyDefaults resend everything.
    defaultsCurrent_ = false;
    return device_->SetSamplerState(sampler, type, value);
}

// Writes at once, without the comparison that setSamplerState makes.
HRESULT RenderStates::setRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    return device_->SetRenderState(state, value);
}

HRESULT RenderStates::setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    return device_->SetTextureStageState(stage, type, value);
}

HRESULT RenderStates::setMaterial(const D3DMATERIAL9* material) { return device_->SetMaterial(material); }

// Goes past the cached world_, so world matrices belong in setWorld or setWorldIdentity, which
// compare against what they last sent.
HRESULT RenderStates::setTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix)
{
    return device_->SetTransform(type, matrix);
}
