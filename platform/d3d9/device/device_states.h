#pragma once

// The fixed-function state a device keeps: render, texture-stage and sampler states, transforms
// and the material. Each starts at the value the runtime gives a new or reset device; an index
// the runtime does not know is D3DERR_INVALIDCALL.

#include "platform/d3d9/d3d9_states.h"
#include "platform/d3d9/d3d9_structs.h"

#include <array>

namespace d3d9rt {

class DeviceStates {
public:
    // Texture stages and pixel samplers of a device.
    static constexpr DWORD stageCount = 8;
    static constexpr DWORD pixelSamplerCount = 16;

    explicit DeviceStates(bool autoDepthStencil) { reset(autoDepthStencil); }

    // Every state back to its default; the depth test is on when the device has a depth buffer.
    void reset(bool autoDepthStencil);

    HRESULT setRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT renderState(D3DRENDERSTATETYPE state, DWORD& value) const;
    HRESULT setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT textureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD& value) const;
    HRESULT setSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT samplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD& value) const;
    HRESULT setTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix);
    HRESULT transform(D3DTRANSFORMSTATETYPE type, D3DMATRIX& matrix) const;
    void setMaterial(const D3DMATERIAL9& material) { material_ = material; }
    const D3DMATERIAL9& material() const { return material_; }

private:
    static constexpr std::size_t renderStateCount = 256;
    static constexpr std::size_t stageStateCount = 33;
    static constexpr std::size_t samplerStateCount = 14;
    // Pixel samplers, the displacement-map sampler and four vertex samplers.
    static constexpr std::size_t samplerCount = pixelSamplerCount + 5;
    // View, projection, eight texture matrices and 256 world matrices.
    static constexpr std::size_t transformCount = 2 + 8 + 256;

    std::array<DWORD, renderStateCount> render_{};
    std::array<std::array<DWORD, stageStateCount>, stageCount> stages_{};
    std::array<std::array<DWORD, samplerStateCount>, samplerCount> samplers_{};
    std::array<D3DMATRIX, transformCount> transforms_{};
    D3DMATERIAL9 material_{};

    // The storage of a state, or null when the runtime does not know it; Self is const or not.
    template <class Self>
    static auto renderSlot(Self& self, DWORD state) -> decltype(&self.render_[0]);
    template <class Self>
    static auto stageSlot(Self& self, DWORD stage, DWORD type) -> decltype(&self.stages_[0][0]);
    template <class Self>
    static auto samplerSlot(Self& self, DWORD sampler, DWORD type) -> decltype(&self.samplers_[0][0]);
    template <class Self>
    static auto transformSlot(Self& self, D3DTRANSFORMSTATETYPE type) -> decltype(&self.transforms_[0]);
};

} // namespace d3d9rt
