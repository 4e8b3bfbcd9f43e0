#pragma once

// The process-wide render-state cache over the current device. It keeps the engine's default
// render, texture-stage and sampler states, gives them to every device that becomes ready, and
// lets drawing code apply state tables and the world matrix while skipping what the device
// already holds. An entry holding `unchangedState` is never sent.

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

class RenderStates {
public:
    using StateTable = std::vector<std::uint32_t>;

    static constexpr std::uint32_t unchangedState = 0x7FFFFFFF;
    static constexpr int stageCount = 3;
    static constexpr int samplerCount = 3;

    // Rebuilds the default tables for the device and sends them unless the defaults are
    // current already. The world matrix cache becomes the identity without being sent.
    static void init(IDirect3DDevice9* device);
    // Forgets the device, when it is lost or destroyed.
    static void clearDevice() { device_ = nullptr; }

    static void applyRenderStates(const StateTable& states);
    static void applyStageStates(const StateTable stages[stageCount]);
    // Sends only the entries whose value the device reads back as different.
    static void applySamplerStates(const StateTable samplers[samplerCount]);
    static void apply(const StateTable& states, const StateTable stages[stageCount],
                      const StateTable samplers[samplerCount]);
    static void applyDefaults();
    static void getDefaults(StateTable& states, StateTable stages[stageCount], StateTable samplers[samplerCount]);

    // The world matrix goes to the device only when its 64 bytes change.
    static HRESULT setWorld(const float matrix[16]);
    static HRESULT setWorldIdentity();
    // Takes the engine's transposed layout.
    static HRESULT setWorldFromEngine(const float matrix[16]);

    static HRESULT setSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    static HRESULT setRenderState(D3DRENDERSTATETYPE state, DWORD value);
    static HRESULT setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    static HRESULT setMaterial(const D3DMATERIAL9* material);
    static HRESULT setTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);

private:
    static void buildDefaultTables();
    static void sendDefaults();

    // Defined with the framework's other process-wide objects (framework_globals.cpp).
    static IDirect3DDevice9* device_;
    static bool defaultsCurrent_;
    static bool worldIdentity_;
    static StateTable defaultRenderStates_;
    static StateTable defaultStageStates_[stageCount];
    static StateTable defaultSamplerStates_[samplerCount];
    static D3DMATRIX world_;
};

// Copies the 16 floats into `out`, transposes `out` in place and returns it.
D3DMATRIX* toD3DXMatrixTransposed(const float matrix[16], D3DMATRIX* out);
