#pragma once

// A device of the Direct3D 9 stand-in and effects compiled from source on it, for the tests of
// the effect run time.

#include "memory_include.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "tests/platform/d3d9/runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace d3dx9_testing {

using d3d9_testing::Ref;

// The text of an error buffer, or "" without one; releases it.
inline std::string takeText(ID3DXBuffer* buffer)
{
    if (buffer == nullptr)
        return "";
    std::string text(static_cast<const char*>(buffer->GetBufferPointer()));
    buffer->Release();
    return text;
}

// The compiled bytes of the source, or the error text in error.
inline std::vector<std::uint8_t> compileEffect(const std::string& source, std::string& error,
                                               std::vector<D3DXMACRO> macros = {}, ID3DXInclude* include = nullptr)
{
    macros.push_back({nullptr, nullptr});
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (FAILED(D3DXCreateEffectCompiler(source.data(), static_cast<UINT>(source.size()), macros.data(), include, 0x108,
                                        &compiler, &errors))) {
        error = takeText(errors);
        return {};
    }
    ID3DXBuffer* compiled = nullptr;
    const HRESULT result = compiler->CompileEffect(0x108, &compiled, &errors);
    compiler->Release();
    if (FAILED(result)) {
        error = takeText(errors);
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(compiled->GetBufferPointer());
    std::vector<std::uint8_t> out(bytes, bytes + compiled->GetBufferSize());
    compiled->Release();
    return out;
}

class EffectTest : public testing::Test {
protected:
    void SetUp() override
    {
        D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters();
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, d3d9_testing::window(), d3d9_testing::hardwareFlags, &params,
                                     &device),
                  D3D_OK);
        device_.reset(device);
    }

    // An effect of the source on the device, in the pool when one is given.
    Ref<ID3DXEffect> createEffect(const std::string& source, ID3DXEffectPool* pool = nullptr)
    {
        std::string error;
        const std::vector<std::uint8_t> bytes = compileEffect(source, error);
        EXPECT_EQ(error, "");
        ID3DXEffect* effect = nullptr;
        EXPECT_EQ(D3DXCreateEffect(device_.get(), bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr,
                                   0x108, pool, &effect, nullptr),
                  D3D_OK);
        return Ref<ID3DXEffect>(effect);
    }

    Ref<IDirect3D9> d3d_ = d3d9_testing::sampleRuntime("modern_desktop.d3d9");
    Ref<IDirect3DDevice9> device_;
};

} // namespace d3dx9_testing
