#pragma once

// An effect at run time, made from a compiled effect on a device: opaque handles for its
// parameters, techniques, passes and annotations; values that persist across passes,
// techniques and Begin/End; BeginPass binds the pass's shaders, applies its states and writes
// every parameter its shaders use; inside a pass, CommitChanges writes them again. Begin saves
// and restores nothing.

#include "platform/d3d9/ref_counted.h"
#include "platform/d3dx9/effect/effect_model.h"
#include "platform/d3dx9/effect/effect_pool.h"
#include "platform/d3dx9/effect/parameter_value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace d3dxfx {

class Effect final : public d3d9rt::RefCounted<ID3DXEffect> {
public:
    // A new effect in *effect, with references on the device and the pool; a failure code and
    // error text when a shared parameter does not match the pool's or a shader cannot be made.
    static HRESULT create(IDirect3DDevice9& device, EffectModel model, EffectPool* pool, ID3DXEffect** effect,
                          std::string& error);

    D3DXHANDLE GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName) override;
    HRESULT GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) override;
    D3DXHANDLE GetTechniqueByName(LPCSTR pName) override;
    HRESULT GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) override;
    D3DXHANDLE GetPass(D3DXHANDLE hTechnique, UINT Index) override;
    HRESULT GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) override;
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE hObject, LPCSTR pName) override;
    BOOL IsParameterUsed(D3DXHANDLE hParameter, D3DXHANDLE hTechnique) override;

    HRESULT SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes) override;
    HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) override;
    HRESULT GetBool(D3DXHANDLE hParameter, BOOL* pb) override;
    HRESULT SetInt(D3DXHANDLE hParameter, INT n) override;
    HRESULT GetInt(D3DXHANDLE hParameter, INT* pn) override;
    HRESULT SetFloat(D3DXHANDLE hParameter, float f) override;
    HRESULT GetFloat(D3DXHANDLE hParameter, float* pf) override;
    HRESULT SetFloatArray(D3DXHANDLE hParameter, const float* pf, UINT Count) override;
    HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) override;

    HRESULT SetTechnique(D3DXHANDLE hTechnique) override;
    HRESULT Begin(UINT* pPasses, DWORD Flags) override;
    HRESULT BeginPass(UINT Pass) override;
    HRESULT CommitChanges() override;
    HRESULT EndPass() override;
    HRESULT End() override;

    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;

    // For the test interface.
    unsigned lostDeviceCount() const { return lostDeviceCount_; }
    unsigned resetDeviceCount() const { return resetDeviceCount_; }
    const std::vector<std::string>& calls() const { return calls_; }
    unsigned callCount() const { return callCount_; }

private:
    // What the device needs of a shader of a pass: its function tokens and object.
    struct ShaderObject {
        std::vector<DWORD> function;
        IUnknown* object = nullptr;
    };
    struct PassRuntime {
        std::uint32_t technique;
        std::uint32_t pass;
        ShaderObject vertex;
        ShaderObject pixel;
    };
    enum class HandleKind : std::uintptr_t { Parameter = 1, Technique, Pass, Annotation };
    // An annotation's owner: the list it is in.
    struct AnnotationRef {
        const std::vector<Annotation>* list;
        std::size_t index;
    };

    Effect(IDirect3DDevice9& device, EffectModel model, EffectPool* pool);
    ~Effect() override;

    HRESULT makeShaders(std::string& error);
    HRESULT bindValues(std::string& error);

    static D3DXHANDLE handle(HandleKind kind, std::size_t index);
    // The index of the handle when it is of this kind and in range; nothing otherwise.
    std::optional<std::size_t> indexOf(D3DXHANDLE handle, HandleKind kind, std::size_t count) const;
    std::optional<std::size_t> parameterOf(D3DXHANDLE handle) const;
    const std::vector<Annotation>* annotationsOf(D3DXHANDLE object) const;

    // A numeric parameter's words, for a setter; null when the handle is no numeric parameter.
    std::vector<std::uint32_t>* numericValue(D3DXHANDLE handle, const char* call);
    HRESULT getWord(D3DXHANDLE handle, D3DXPARAMETER_TYPE& type, std::uint32_t& word) const;
    // The first value of an annotation or numeric parameter, converted to the caller's type.
    template <class Value, class Convert>
    HRESULT readWord(D3DXHANDLE handle, Value* value, Convert convert) const
    {
        D3DXPARAMETER_TYPE type{};
        std::uint32_t word = 0;
        if (value == nullptr || FAILED(getWord(handle, type, word)))
            return D3DERR_INVALIDCALL;
        *value = convert(type, word);
        return D3D_OK;
    }

    // Writes the parameters the pass's shaders use into their registers and sampler stages; the
    // first failure of the device's calls, which do not stop the others, or D3D_OK.
    HRESULT applyParameters(const PassRuntime& pass);
    HRESULT applyShaderParameters(const Shader& shader);
    HRESULT bindSampler(const Parameter& sampler, d3d9rt::ShaderKind kind, std::uint32_t firstRegister,
                        std::uint32_t count);
    // Logs a call, "<call>" or "<call> <argument>", when the call log is on; counts it always.
    void log(const char* call);
    void log(const char* call, std::string_view argument);
    void log(const char* call, unsigned number);
    bool countCall();

    IDirect3DDevice9& device_;
    EffectPool* const pool_;
    const EffectModel model_;
    std::vector<std::shared_ptr<ParameterValue>> values_;
    std::vector<PassRuntime> passes_;
    // The first entry in passes_ of each technique.
    std::vector<std::size_t> firstPass_;
    std::vector<AnnotationRef> annotations_;

    std::size_t technique_ = 0;
    bool begun_ = false;
    std::optional<std::size_t> activePass_;
    unsigned lostDeviceCount_ = 0;
    unsigned resetDeviceCount_ = 0;
    std::vector<std::string> calls_;
    unsigned callCount_ = 0;
};

} // namespace d3dxfx
