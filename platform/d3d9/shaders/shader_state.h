#pragma once

// The programmable-pipeline state a device keeps: the bound vertex and pixel shaders and the
// constant registers of each kind (float4, int4 and bool). A new or reset device has no shaders
// bound and every register zero.

#include "platform/d3d9/shaders/shader.h"

#include <array>
#include <span>

namespace d3d9rt {

// The constant registers of one shader kind.
class ShaderRegisters {
public:
    static constexpr UINT intCount = 16;
    static constexpr UINT boolCount = 16;

    static constexpr UINT maxFloatCount = 256;

    // The registers live in the device itself, so that making a device allocates nothing more.
    explicit ShaderRegisters(UINT floatCount) : floatCount_(floatCount) {}

    void reset();

    // D3DERR_INVALIDCALL when the data is null or the range leaves the registers.
    HRESULT setFloats(UINT start, const float* data, UINT count);
    HRESULT floats(UINT start, float* data, UINT count) const;
    HRESULT setInts(UINT start, const int* data, UINT count);
    HRESULT ints(UINT start, int* data, UINT count) const;
    HRESULT setBools(UINT start, const BOOL* data, UINT count);
    HRESULT bools(UINT start, BOOL* data, UINT count) const;

    std::span<const std::array<float, 4>> floatRegisters() const { return {floats_.data(), floatCount_}; }
    const std::array<std::array<int, 4>, intCount>& intRegisters() const { return ints_; }
    const std::array<BOOL, boolCount>& boolRegisters() const { return bools_; }

private:
    UINT floatCount_;
    std::array<std::array<float, 4>, maxFloatCount> floats_{};
    std::array<std::array<int, 4>, intCount> ints_{};
    std::array<BOOL, boolCount> bools_{};
};

class ShaderState {
public:
    static constexpr UINT vertexFloatCount = 256;
    static constexpr UINT pixelFloatCount = 224;

    void reset();

    // Binds a shader of this runtime, or none; the binding holds no reference.
    void bind(VertexShader* shader) { vertexShader_ = shader; }
    void bind(PixelShader* shader) { pixelShader_ = shader; }
    // A shader that goes away is no longer bound.
    void forget(const void* shader);

    VertexShader* vertexShader() const { return vertexShader_; }
    PixelShader* pixelShader() const { return pixelShader_; }
    ShaderRegisters& registers(ShaderKind kind) { return kind == ShaderKind::Vertex ? vertex_ : pixel_; }
    const ShaderRegisters& registers(ShaderKind kind) const { return kind == ShaderKind::Vertex ? vertex_ : pixel_; }

private:
    VertexShader* vertexShader_ = nullptr;
    PixelShader* pixelShader_ = nullptr;
    ShaderRegisters vertex_{vertexFloatCount};
    ShaderRegisters pixel_{pixelFloatCount};
};

} // namespace d3d9rt
