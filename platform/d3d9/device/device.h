#pragma once

// A device of the runtime: keeps the states it is given, the surfaces it makes and its cursor,
// follows the lost / not reset / operational cycle, and draws nothing.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3d9/device/call_failures.h"
#include "platform/d3d9/device/device_bindings.h"
#include "platform/d3d9/device/device_states.h"
#include "platform/d3d9/adapters/device_type_checks.h"
#include "platform/d3d9/device/draw_state.h"
#include "platform/d3d9/ref_counted.h"
#include "platform/d3d9/shaders/shader_state.h"
#include "platform/d3d9/surface.h"

#include <array>
#include <memory>
#include <optional>

namespace d3d9rt {

class Device final : public RefCounted<IDirect3DDevice9> {
public:
    // A new device holding a reference on direct3d, in *device; D3DERR_OUTOFVIDEOMEMORY or
    // E_OUTOFMEMORY when its memory cannot be had. The arguments are valid (CreateDevice checked them).
    static HRESULT create(IDirect3D9& direct3d, const DeviceTypeChecks& checks, HWND focusWindow,
                          DWORD behaviorFlags, const D3DPRESENT_PARAMETERS& params, IDirect3DDevice9** device);

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;

    // Vertex and index buffers, declarations, streams and draws (buffer.h, draw_state.h).
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                    IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                            UINT Stride) override;
    HRESULT SetStreamSourceFreq(UINT StreamNumber, UINT Setting) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                 UINT NumVertices, UINT startIndex, UINT primCount) override;
    DrawState& drawState() { return drawState_; }
    const DrawState& drawState() const { return drawState_; }
    // The failure armed for this call on this device, now disarmed, else the one the process-wide
    // plan gives it; D3D_OK when none was. Every call is counted by the plan. Resources take theirs.
    HRESULT takeFailure(d3d9_test::Call call) { return failureMayBeArmed() ? takeArmedFailure(call) : D3D_OK; }
    // Whether takeFailure may have anything to do: one load of a flag that no device reaches
    // through a pointer, so that the hottest calls (buffer locks) can leave the rest to a path of
    // their own, out of line.
    static bool failureMayBeArmed() { return failuresEverArmed.load(std::memory_order_relaxed); }
    // takeFailure once failureMayBeArmed said yes.
    [[gnu::cold, gnu::noinline]] HRESULT takeArmedFailure(d3d9_test::Call call);

    // Shaders and their constant registers (device_shaders.cpp).
    HRESULT CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** ppShader) override;
    HRESULT SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) override;
    HRESULT GetVertexShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override;
    HRESULT SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) override;
    HRESULT GetVertexShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override;
    HRESULT SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) override;
    HRESULT GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override;
    HRESULT CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** ppShader) override;
    HRESULT SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) override;
    HRESULT GetPixelShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override;
    HRESULT SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) override;
    HRESULT GetPixelShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override;
    HRESULT SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) override;
    HRESULT GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override;
    // A shader of the device goes away.
    void shaderDestroyed(const void* shader) { shaders_.forget(shader); }
    const ShaderState& shaders() const { return shaders_; }

    // Textures, targets, viewport, clearing, gamma and surface copies (device_textures.cpp).
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override;
    HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DCubeTexture9** ppCubeTexture, HANDLE* pSharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                      DWORD MultisampleQuality, BOOL Discard, IDirect3DSurface9** ppSurface,
                                      HANDLE* pSharedHandle) override;
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;
    void SetGammaRamp(UINT iSwapChain, DWORD Flags, const D3DGAMMARAMP* pRamp) override;
    void GetGammaRamp(UINT iSwapChain, D3DGAMMARAMP* pRamp) override;
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestSurface,
                        const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter) override;
    // Objects that go drop their bindings.
    void forgetBindingsOf(const Surface* surface) { bindings_.forget(surface); }
    void forgetBindingsOf(const IDirect3DBaseTexture9* texture) { bindings_.forget(texture); }
    const DeviceBindings& bindings() const { return bindings_; }
    unsigned defaultPoolObjects() const { return defaultPoolResources_; }

    // Resources report their lifetime; default-pool ones keep Reset from succeeding.
    void resourceCreated(D3DPOOL pool);
    void resourceDestroyed(D3DPOOL pool);

    // For the test interface.
    const DeviceStates& states() const { return states_; }
    const D3DPRESENT_PARAMETERS& presentParameters() const { return params_; }
    HWND focusWindow() const { return focusWindow_; }
    DWORD behaviorFlags() const { return behaviorFlags_; }
    d3d9_test::Cursor cursor() const;
    unsigned resetCount() const { return resetCount_; }
    unsigned presentCount() const { return presentCount_; }
    void setCooperativeLevel(HRESULT level) { cooperativeLevel_ = level; }
    void failNextCall(d3d9_test::Call call, HRESULT code)
    {
        noteFailureArmed();
        failures_[static_cast<std::size_t>(call)] = code;
    }

private:
    // The surfaces the device makes for its present parameters.
    struct SwapChain {
        std::array<Surface::DeviceOwned, D3DPRESENT_BACK_BUFFERS_MAX> backBuffers;
        Surface::DeviceOwned depthStencil;

        bool isReferenced() const;
    };

    Device(IDirect3D9& direct3d, const DeviceTypeChecks& checks, HWND focusWindow, DWORD behaviorFlags,
           const D3DPRESENT_PARAMETERS& params);
    ~Device() override;

    // The swap chain of these parameters, or empty when its memory cannot be had.
    std::optional<SwapChain> makeSwapChain(const D3DPRESENT_PARAMETERS& params);
    // Hands out a surface of the device with a new reference.
    static HRESULT giveOut(Surface* surface, IDirect3DSurface9** target);
    // The adapter's format of the device's textures and surfaces.
    D3DFORMAT adapterFormat() const { return checks_.adapter().desktop.Format; }
    // The size, levels, usage, format and pool of a new texture, or D3DERR_INVALIDCALL.
    HRESULT checkTexture(UINT width, UINT height, UINT& levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                         D3DRESOURCETYPE type) const;
    // A surface of this device the call may use, or null.
    Surface* ownSurface(IDirect3DSurface9* surface) const;

    bool isPure() const { return (behaviorFlags_ & D3DCREATE_PUREDEVICE) != 0; }

    IDirect3D9& direct3d_;
    const DeviceTypeChecks checks_;
    const HWND focusWindow_;
    const DWORD behaviorFlags_;
    D3DPRESENT_PARAMETERS params_;
    DeviceStates states_;
    ShaderState shaders_;
    SwapChain swapChain_;
    DeviceBindings bindings_;
    HRESULT cooperativeLevel_ = D3D_OK;
    bool inScene_ = false;
    unsigned defaultPoolResources_ = 0;
    unsigned resetCount_ = 0;
    unsigned presentCount_ = 0;
    std::array<HRESULT, static_cast<std::size_t>(d3d9_test::Call::count)> failures_{};
    DrawState drawState_;

    struct CursorImage {
        UINT hotSpotX = 0;
        UINT hotSpotY = 0;
        UINT width = 0;
        UINT height = 0;
        std::unique_ptr<DWORD[]> pixels;
    };
    CursorImage cursor_;
};

} // namespace d3d9rt
