/*
 * Keeps one counted texture reference for each sampler stage, in an array without the gap between
 * the pixel stages and the stages from 256 on. set, get and reset all work on that array.
 */
#include "platform/d3d9/sampler_textures.h"

#include <optional>

namespace d3d9rt {
namespace {

constexpr DWORD pixelSamplers = 16;
// The displacement-map sampler, then four vertex samplers.
constexpr DWORD displacementMapSampler = 256;
constexpr DWORD lastVertexSampler = 260;

std::optional<std::size_t> stageIndex(DWORD stage)
{
    if (stage < pixelSamplers)
        return stage;
    // Stage 256 becomes 16 and stage 260 becomes 20, the last of the 21 entries.
    if (stage >= displacementMapSampler && stage <= lastVertexSampler)
        return pixelSamplers + (stage - displacementMapSampler);
    return std::nullopt;
}

} // namespace

HRESULT SamplerTextures::set(DWORD stage, IDirect3DBaseTexture9* texture)
{
    const std::optional<std::size_t> index = stageIndex(stage);
    if (!index)
        return D3DERR_INVALIDCALL;
    // Taken before the old reference is released, in case both are the same texture and this was
    // its last.
    if (texture != nullptr)
        texture->AddRef();
    if (textures_[*index] != nullptr)
        textures_[*index]->Release();
    textures_[*index] = texture;
    return D3D_OK;
}

IDirect3DBaseTexture9* SamplerTextures::get(DWORD stage) const
{
    const std::optional<std::size_t> index = stageIndex(stage);
    // No reference is added for the caller.
    return index ? textures_[*index] : nullptr;
}

void SamplerTextures::reset()
{
    for (IDirect3DBaseTexture9*& texture : textures_) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
}

} // namespace d3d9rt
