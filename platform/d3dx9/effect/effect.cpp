/*
 * Runs a compiled effect on a Direct3D 9 device. Creation flattens the model's passes and
 * annotations into tables, binds a value to each parameter and makes the shaders; handles are then
 * indices into the model or those tables. Setters change only stored words and textures, which
 * reach the device when BeginPass or CommitChanges walks the constants of the pass's two shaders.
 * Drawing goes through Begin, BeginPass, EndPass and End, with begun_ and activePass_ turning away
 * calls out of turn.
 */
#include "platform/d3dx9/effect/effect.h"

#include "platform/d3dx9/effect/shader_constants.h"
#include "platform/d3dx9/effect/test_hooks.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace d3dxfx {
namespace {

// The kind sits above this bit and the index plus one below it, so an index must stay under
// 0xFFFFFF or it would spill into the kind. Parameter 0 becomes 0x01000001 and technique 2 becomes
// 0x02000003.
constexpr std::uintptr_t handleIndexBits = 24;

// The constant table of a shader, as its function carries it.
std::vector<NamedConstant> namedConstants(const EffectModel& model, const Shader& shader)
{
    std::vector<NamedConstant> constants;
    for (const ShaderConstant& constant : shader.constants) {
        // A shader constant refers to its parameter by index: name and shape come from the
        // parameter, while register set, first register and count come from the shader.
        const Parameter& parameter = model.parameters[constant.parameter];
        constants.push_back({parameter.name,
                             {parameter.parameterClass, parameter.type, parameter.rows, parameter.columns,
                              parameter.elements, constant.set, constant.index, constant.count}});
    }
    return constants;
}

const Shader& shaderOf(const Pass& pass, d3d9rt::ShaderKind kind)
{
    return kind == d3d9rt::ShaderKind::Vertex ? pass.vertexShader : pass.pixelShader;
}

// The first failure of two results, or D3D_OK.
HRESULT firstFailure(HRESULT first, HRESULT second)
{
    return FAILED(first) ? first : second;
}

} // namespace

// Builds the flat tables that pass and annotation handles index. Steps that report an HRESULT are
// left to bindValues and makeShaders, which create calls afterwards.
Effect::Effect(IDirect3DDevice9& device, EffectModel model, EffectPool* pool)
    : device_(device), pool_(pool), model_(std::move(model))
{
    device_.AddRef();
    if (pool_ != nullptr)
        pool_->AddRef();
    const auto addAnnotations = [this](const std::vector<Annotation>& list) {
        // The stored address points at a list inside model_, not inside the constructor's
        // argument. It stays valid because model_ is const, so its vectors are not resized while
        // the effect lives.
        for (std::size_t i = 0; i < list.size(); ++i)
            annotations_.push_back({&list, i});
    };
    for (const Parameter& parameter : model_.parameters)
        addAnnotations(parameter.annotations);
    for (std::uint32_t t = 0; t < model_.techniques.size(); ++t) {
        const Technique& technique = model_.techniques[t];
        addAnnotations(technique.annotations);
        // Recorded before the technique's passes are appended, so it is the index of its first
        // one. Techniques with 2 and 3 passes give 0 and 2, and pass 1 of the second technique is
        // passes_[3].
        firstPass_.push_back(passes_.size());
        for (std::uint32_t p = 0; p < technique.passes.size(); ++p) {
            addAnnotations(technique.passes[p].annotations);
            passes_.push_back({t, p, {}, {}});
        }
    }
    firstPass_.push_back(passes_.size());
}

Effect::~Effect()
{
    // Shaders that were absent or not yet made have a null object, so this also works for an
    // effect whose creation stopped halfway.
    for (PassRuntime& pass : passes_)
        for (ShaderObject* shader : {&pass.vertex, &pass.pixel})
            if (shader->object != nullptr)
                shader->object->Release();
    // Without this the values would go with the other members, after the pool and device
    // references were already given up. Clearing here drops them while both are still held.
    values_.clear();
    if (pool_ != nullptr)
        pool_->Release();
    device_.Release();
}

HRESULT Effect::create(IDirect3DDevice9& device, EffectModel model, EffectPool* pool, ID3DXEffect** effect,
                       std::string& error)
{
    Effect* created = new (std::nothrow) Effect(device, std::move(model), pool);
    if (created == nullptr)
        return E_OUTOFMEMORY;
    // Values come first, so a mismatch with the pool is reported before any shader is made.
    HRESULT result = created->bindValues(error);
    if (SUCCEEDED(result))
        result = created->makeShaders(error);
    if (FAILED(result)) {
        // Discards the half-made effect through its reference count, as the destructor is private.
        // The caller's *effect is left unwritten on failure.
        created->Release();
        return result;
    }
    *effect = created;
    return D3D_OK;
}

// Appends one value per parameter in model order, so values_[i] belongs to model_.parameters[i];
// the setters and applyShaderParameters index both with the same number. A shared parameter takes
// its value from the pool only when there is one, and otherwise gets its own copy of the default.
HRESULT Effect::bindValues(std::string& error)
{
    for (const Parameter& parameter : model_.parameters) {
        std::shared_ptr<ParameterValue> value = parameter.shared && pool_ != nullptr
                                                    ? pool_->sharedValue(parameter)
                                                    : std::make_shared<ParameterValue>(parameter.defaultValue);
        if (!value) {
            error = "shared parameter '" + parameter.name + "' does not match the pool's parameter of that name";
            return D3DERR_INVALIDCALL;
        }
        values_.push_back(std::move(value));
    }
    return D3D_OK;
}

// Builds the function tokens, with the constant table embedded, and then the device object for
// each shader present. A shader that is not present keeps an empty function and a null object,
// which GetPassDesc and BeginPass pass on as null.
HRESULT Effect::makeShaders(std::string& error)
{
    for (PassRuntime& runtime : passes_) {
        const Pass& pass = model_.techniques[runtime.technique].passes[runtime.pass];
        for (const d3d9rt::ShaderKind kind : {d3d9rt::ShaderKind::Vertex, d3d9rt::ShaderKind::Pixel}) {
            const Shader& shader = shaderOf(pass, kind);
            if (!shader.present)
                continue;
            ShaderObject& object = kind == d3d9rt::ShaderKind::Vertex ? runtime.vertex : runtime.pixel;
            // The tokens stay in the runtime entry after the device has used them, because
            // GetPassDesc hands out pointers to them.
            object.function = d3d9rt::makeShaderFunction(kind, shader.major, shader.minor, shader.function,
                                                         {encodeConstantTable(namedConstants(model_, shader))});
            if (object.function.empty()) {
                error = "the names of shader '" + shader.function + "' and its constants are too long";
                return D3DXERR_INVALIDDATA;
            }
            HRESULT result = D3D_OK;
            if (kind == d3d9rt::ShaderKind::Vertex) {
                IDirect3DVertexShader9* made = nullptr;
                result = device_.CreateVertexShader(object.function.data(), &made);
                // Held as IUnknown so that the destructor can release both kinds alike. BeginPass
                // casts back, which relies on vertex shaders going only into runtime.vertex and
                // pixel shaders only into runtime.pixel.
                object.object = made;
            } else {
                IDirect3DPixelShader9* made = nullptr;
                result = device_.CreatePixelShader(object.function.data(), &made);
                object.object = made;
            }
            if (FAILED(result)) {
                error = "the device cannot make shader '" + shader.function + "'";
                return result;
            }
        }
    }
    return D3D_OK;
}

// Handles.

D3DXHANDLE Effect::handle(HandleKind kind, std::size_t index)
{
    // Adding one keeps the low part nonzero, and as kinds start at 1 no valid handle is null.
    const std::uintptr_t value = static_cast<std::uintptr_t>(kind) << handleIndexBits | (index + 1);
    return reinterpret_cast<D3DXHANDLE>(value);
}

std::optional<std::size_t> Effect::indexOf(D3DXHANDLE handle, HandleKind kind, std::size_t count) const
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    // A null handle has kind 0, which matches no HandleKind, so it is turned away here.
    if (value >> handleIndexBits != static_cast<std::uintptr_t>(kind))
        return std::nullopt;
    // A low part of zero wraps to the largest size_t when one is subtracted, and the range check
    // below then rejects it.
    const std::size_t index = (value & ((std::uintptr_t{1} << handleIndexBits) - 1)) - 1;
    if (index >= count)
        return std::nullopt;
    return index;
}

std::optional<std::size_t> Effect::parameterOf(D3DXHANDLE handle) const
{
    return indexOf(handle, HandleKind::Parameter, model_.parameters.size());
}

D3DXHANDLE Effect::GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName)
{
    // Parameters have no members here, so a lookup beneath a parent handle finds nothing. The name
    // must match exactly, and the first match wins.
    if (hParameter != nullptr || pName == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < model_.parameters.size(); ++i)
        if (model_.parameters[i].name == pName)
            return handle(HandleKind::Parameter, i);
    return nullptr;
}

HRESULT Effect::GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc)
{
    const std::optional<std::size_t> index = parameterOf(hParameter);
    if (!index || pDesc == nullptr)
        return D3DERR_INVALIDCALL;
    // The strings given out point into model_ and last only as long as the effect. An empty
    // semantic is reported as null, and a numeric size is four bytes per value, so 16 values give
    // 64; other parameters report the size of a pointer.
    const Parameter& parameter = model_.parameters[*index];
    *pDesc = {parameter.name.c_str(),
              parameter.semantic.empty() ? nullptr : parameter.semantic.c_str(),
              parameter.parameterClass,
              parameter.type,
              parameter.rows,
              parameter.columns,
              parameter.elements,
              static_cast<UINT>(parameter.annotations.size()),
              0,
              parameter.shared ? D3DX_PARAMETER_SHARED : 0,
              parameter.isNumeric() ? static_cast<UINT>(parameter.valueCount() * 4) : static_cast<UINT>(sizeof(void*))};
    return D3D_OK;
}

D3DXHANDLE Effect::GetTechniqueByName(LPCSTR pName)
{
    if (pName == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < model_.techniques.size(); ++i)
        if (model_.techniques[i].name == pName)
            return handle(HandleKind::Technique, i);
    return nullptr;
}

HRESULT Effect::GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc)
{
    const std::optional<std::size_t> index = indexOf(hTechnique, HandleKind::Technique, model_.techniques.size());
    if (!index || pDesc == nullptr)
        return D3DERR_INVALIDCALL;
    const Technique& technique = model_.techniques[*index];
    *pDesc = {technique.name.c_str(), static_cast<UINT>(technique.passes.size()),
              static_cast<UINT>(technique.annotations.size())};
    return D3D_OK;
}

D3DXHANDLE Effect::GetPass(D3DXHANDLE hTechnique, UINT Index)
{
    const std::optional<std::size_t> technique = indexOf(hTechnique, HandleKind::Technique, model_.techniques.size());
    if (!technique || Index >= model_.techniques[*technique].passes.size())
        return nullptr;
    // The index was checked against this technique's own pass count. Checking only against passes_
    // would let an excess index land on a pass of the next technique.
    return handle(HandleKind::Pass, firstPass_[*technique] + Index);
}

HRESULT Effect::GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc)
{
    const std::optional<std::size_t> index = indexOf(hPass, HandleKind::Pass, passes_.size());
    if (!index || pDesc == nullptr)
        return D3DERR_INVALIDCALL;
    const PassRuntime& runtime = passes_[*index];
    const Pass& pass = model_.techniques[runtime.technique].passes[runtime.pass];
    const auto function = [](const ShaderObject& shader) {
        return shader.function.empty() ? nullptr : shader.function.data();
    };
    *pDesc = {pass.name.c_str(), static_cast<UINT>(pass.annotations.size()), function(runtime.vertex),
              function(runtime.pixel)};
    return D3D_OK;
}

// Tries the handle as each kind that can own annotations. The kinds have distinct tags, so at most
// one matches; an annotation handle or null gives null.
const std::vector<Annotation>* Effect::annotationsOf(D3DXHANDLE object) const
{
    if (const std::optional<std::size_t> parameter = parameterOf(object))
        return &model_.parameters[*parameter].annotations;
    if (const std::optional<std::size_t> technique = indexOf(object, HandleKind::Technique, model_.techniques.size()))
        return &model_.techniques[*technique].annotations;
    if (const std::optional<std::size_t> pass = indexOf(object, HandleKind::Pass, passes_.size()))
        return &model_.techniques[passes_[*pass].technique].passes[passes_[*pass].pass].annotations;
    return nullptr;
}

D3DXHANDLE Effect::GetAnnotationByName(D3DXHANDLE hObject, LPCSTR pName)
{
    const std::vector<Annotation>* list = annotationsOf(hObject);
    if (list == nullptr || pName == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < annotations_.size(); ++i)
        if (annotations_[i].list == list && (*list)[annotations_[i].index].name == pName)
            return handle(HandleKind::Annotation, i);
    return nullptr;
}

BOOL Effect::IsParameterUsed(D3DXHANDLE hParameter, D3DXHANDLE hTechnique)
{
    const std::optional<std::size_t> parameter = parameterOf(hParameter);
    const std::optional<std::size_t> technique = indexOf(hTechnique, HandleKind::Technique, model_.techniques.size());
    if (!parameter || !technique)
        return FALSE;
    // Searches both shaders of every pass, not just the selected technique or the active pass,
    // using the parameter indices recorded in uses.
    for (const Pass& pass : model_.techniques[*technique].passes)
        for (const Shader* shader : {&pass.vertexShader, &pass.pixelShader})
            if (std::find(shader->uses.begin(), shader->uses.end(), *parameter) != shader->uses.end())
                return TRUE;
    return FALSE;
}

// Values.

std::vector<std::uint32_t>* Effect::numericValue(D3DXHANDLE handle, const char* call)
{
    const std::optional<std::size_t> index = parameterOf(handle);
    if (!index || !model_.parameters[*index].isNumeric())
        return nullptr;
    // Logged only after the handle is accepted, so a call with a bad handle is neither logged nor
    // counted. A setter can still fail later, as SetValue does when given too many bytes.
    log(call, model_.parameters[*index].name);
    return &values_[*index]->words();
}

HRESULT Effect::SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes)
{
    // Copies raw bytes without converting them to the parameter's type, unlike the typed setters.
    // The null test comes first so that such a call is not logged.
    std::vector<std::uint32_t>* words = pData != nullptr ? numericValue(hParameter, "SetValue") : nullptr;
    if (words == nullptr)
        return D3DERR_INVALIDCALL;
    const std::size_t whole = words->size() * sizeof(std::uint32_t);
    const std::size_t bytes = Bytes == D3DX_DEFAULT ? whole : Bytes;
    // A short write leaves the tail as it was: with 4 words, 8 bytes replace the first two, while
    // 20 bytes fail and change nothing.
    if (bytes > whole)
        return D3DERR_INVALIDCALL;
    std::memcpy(words->data(), pData, bytes);
    return D3D_OK;
}

HRESULT Effect::SetFloatArray(D3DXHANDLE hParameter, const float* pf, UINT Count)
{
    std::vector<std::uint32_t>* words = pf != nullptr ? numericValue(hParameter, "SetFloatArray") : nullptr;
    if (words == nullptr)
        return D3DERR_INVALIDCALL;
    // The handle can be dereferenced without a test because numericValue has already accepted it.
    const D3DXPARAMETER_TYPE type = model_.parameters[*parameterOf(hParameter)].type;
    // Surplus floats are dropped rather than refused: 6 floats for a 4-word parameter write 4 and
    // return D3D_OK.
    const std::size_t count = std::min<std::size_t>(Count, words->size());
    for (std::size_t i = 0; i < count; ++i)
        (*words)[i] = wordFromFloat(type, pf[i]);
    return D3D_OK;
}

// Converts to the parameter's own type and writes the first word only, so the remaining components
// of a vector or matrix keep their values. SetInt and SetBool do the same.
HRESULT Effect::SetFloat(D3DXHANDLE hParameter, float f)
{
    std::vector<std::uint32_t>* words = numericValue(hParameter, "SetFloat");
    if (words == nullptr)
        return D3DERR_INVALIDCALL;
    (*words)[0] = wordFromFloat(model_.parameters[*parameterOf(hParameter)].type, f);
    return D3D_OK;
}

HRESULT Effect::SetInt(D3DXHANDLE hParameter, INT n)
{
    std::vector<std::uint32_t>* words = numericValue(hParameter, "SetInt");
    if (words == nullptr)
        return D3DERR_INVALIDCALL;
    (*words)[0] = wordFromInt(model_.parameters[*parameterOf(hParameter)].type, n);
    return D3D_OK;
}

HRESULT Effect::SetBool(D3DXHANDLE hParameter, BOOL b)
{
    std::vector<std::uint32_t>* words = numericValue(hParameter, "SetBool");
    if (words == nullptr)
        return D3DERR_INVALIDCALL;
    (*words)[0] = wordFromInt(model_.parameters[*parameterOf(hParameter)].type, b != FALSE ? 1 : 0);
    return D3D_OK;
}

// Supplies the type and word that readWord converts for GetBool, GetInt and GetFloat. Annotation
// handles are tried first, then numeric parameters, of which only the first word is read. String
// annotations and textures have no such word and fail.
HRESULT Effect::getWord(D3DXHANDLE handle, D3DXPARAMETER_TYPE& type, std::uint32_t& word) const
{
    if (const std::optional<std::size_t> index = indexOf(handle, HandleKind::Annotation, annotations_.size())) {
        const Annotation& annotation = (*annotations_[*index].list)[annotations_[*index].index];
        if (annotation.type == D3DXPT_STRING)
            return D3DERR_INVALIDCALL;
        type = annotation.type;
        word = annotation.bits;
        return D3D_OK;
    }
    const std::optional<std::size_t> index = parameterOf(handle);
    if (!index || !model_.parameters[*index].isNumeric())
        return D3DERR_INVALIDCALL;
    type = model_.parameters[*index].type;
    word = values_[*index]->words()[0];
    return D3D_OK;
}

HRESULT Effect::GetBool(D3DXHANDLE hParameter, BOOL* pb)
{
    return readWord(hParameter, pb, [](D3DXPARAMETER_TYPE type, std::uint32_t word) {
        // Floats are compared as floats because negative zero has a nonzero bit pattern yet must
        // read as FALSE.
        return (type == D3DXPT_FLOAT ? floatFromWord(type, word) != 0.0f : word != 0) ? TRUE : FALSE;
    });
}

HRESULT Effect::GetInt(D3DXHANDLE hParameter, INT* pn)
{
    return readWord(hParameter, pn, intFromWord);
}

HRESULT Effect::GetFloat(D3DXHANDLE hParameter, float* pf)
{
    return readWord(hParameter, pf, floatFromWord);
}

HRESULT Effect::SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture)
{
    const std::optional<std::size_t> index = parameterOf(hParameter);
    if (!index || !model_.parameters[*index].isTexture())
        return D3DERR_INVALIDCALL;
    log("SetTexture", model_.parameters[*index].name);
    // The device is not touched here; bindSampler reads this value when a sampler that refers to
    // the parameter is next applied.
    values_[*index]->setTexture(pTexture);
    return D3D_OK;
}

// Passes.

HRESULT Effect::SetTechnique(D3DXHANDLE hTechnique)
{
    const std::optional<std::size_t> index = indexOf(hTechnique, HandleKind::Technique, model_.techniques.size());
    // Refused only while a pass is active, so the technique may change between passes even after
    // Begin. BeginPass then checks its index against the new technique, not the count Begin
    // returned.
    if (!index || activePass_)
        return D3DERR_INVALIDCALL;
    technique_ = *index;
    log("SetTechnique", model_.techniques[*index].name);
    return D3D_OK;
}

HRESULT Effect::Begin(UINT* pPasses, DWORD Flags)
{
    // technique_ starts at 0, so the first technique is used if SetTechnique was not called. The
    // range test fails only for a model without techniques.
    if (begun_ || technique_ >= model_.techniques.size())
        return D3DERR_INVALIDCALL;
    begun_ = true;
    if (pPasses != nullptr)
        *pPasses = static_cast<UINT>(model_.techniques[technique_].passes.size());
    log("Begin", Flags);
    return D3D_OK;
}

HRESULT Effect::BeginPass(UINT Pass)
{
    if (!begun_ || activePass_ || Pass >= model_.techniques[technique_].passes.size())
        return D3DERR_INVALIDCALL;
    const std::size_t index = firstPass_[technique_] + Pass;
    const PassRuntime& runtime = passes_[index];
    // Set before the device calls, so the pass is active even if applying parameters fails, and
    // EndPass or End is still needed before another BeginPass.
    activePass_ = index;
    log("BeginPass", Pass);
    device_.SetVertexShader(static_cast<IDirect3DVertexShader9*>(runtime.vertex.object));
    device_.SetPixelShader(static_cast<IDirect3DPixelShader9*>(runtime.pixel.object));
    for (const StateAssignment& state : model_.techniques[runtime.technique].passes[runtime.pass].states)
        device_.SetRenderState(static_cast<D3DRENDERSTATETYPE>(state.state), state.value);
    // The result covers parameters and samplers only; the shader and render state calls above do
    // not affect it.
    return applyParameters(runtime);
}

HRESULT Effect::CommitChanges()
{
    if (!activePass_)
        return D3DERR_INVALIDCALL;
    log("CommitChanges");
    // Only constants and samplers are written again, not shaders or render states.
    return applyParameters(passes_[*activePass_]);
}

HRESULT Effect::EndPass()
{
    if (!activePass_)
        return D3DERR_INVALIDCALL;
    activePass_.reset();
    log("EndPass");
    return D3D_OK;
}

HRESULT Effect::End()
{
    if (!begun_)
        return D3DERR_INVALIDCALL;
    begun_ = false;
    // Also closes a pass still open, so a later BeginPass is not blocked by it. The device keeps
    // whatever the pass set.
    activePass_.reset();
    log("End");
    return D3D_OK;
}

HRESULT Effect::applyParameters(const PassRuntime& runtime)
{
    const Pass& pass = model_.techniques[runtime.technique].passes[runtime.pass];
    const HRESULT vertex = applyShaderParameters(pass.vertexShader);
    // The pixel shader's call is an argument, so it runs even when the vertex shader's failed; the
    // earlier failure is the one returned.
    return firstFailure(vertex, applyShaderParameters(pass.pixelShader));
}

HRESULT Effect::applyShaderParameters(const Shader& shader)
{
    HRESULT result = D3D_OK;
    for (const ShaderConstant& constant : shader.constants) {
        const Parameter& parameter = model_.parameters[constant.parameter];
        // A sampler constant stands for a texture and sampler states rather than register words,
        // so it takes a separate path.
        if (constant.set == D3DXRS_SAMPLER) {
            result = firstFailure(result, bindSampler(parameter, shader.kind, constant.index, constant.count));
            continue;
        }
        const std::vector<std::uint32_t>& words = values_[constant.parameter]->words();
        result = firstFailure(result, writeConstant(device_, shader.kind,
                                                    {parameter.parameterClass, parameter.type, parameter.rows,
                                                     parameter.columns, parameter.elements, constant.set,
                                                     constant.index, constant.count},
                                                    words.data(), words.size()));
    }
    return result;
}

HRESULT Effect::bindSampler(const Parameter& sampler, d3d9rt::ShaderKind kind, std::uint32_t firstRegister,
                            std::uint32_t count)
{
    // The sampler refers by index to the texture parameter it reads. With noIndex, null is bound,
    // which clears any texture left on the stage.
    IDirect3DBaseTexture9* texture = sampler.texture != noIndex ? values_[sampler.texture]->texture() : nullptr;
    HRESULT result = D3D_OK;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Every register in the range gets the same states and texture: first register 2 with
        // count 3 covers 2, 3 and 4. The shader kind takes part because vertex and pixel samplers
        // use separate stage numbers in Direct3D 9.
        const DWORD stage = samplerStage(kind, firstRegister + i);
        for (const StateAssignment& state : sampler.samplerStates)
            result = firstFailure(result, device_.SetSamplerState(stage, static_cast<D3DSAMPLERSTATETYPE>(state.state),
                                                                  state.value));
        result = firstFailure(result, device_.SetTexture(stage, texture));
    }
    return result;
}

// The call log.

bool Effect::countCall()
{
    // Counted before the log is consulted, so callCount_ can exceed the size of calls_.
    ++callCount_;
    return callLogOn();
}

void Effect::log(const char* call)
{
    if (countCall())
        calls_.emplace_back(call);
}

void Effect::log(const char* call, std::string_view argument)
{
    if (countCall())
        calls_.push_back(std::string(call).append(" ").append(argument));
}

void Effect::log(const char* call, unsigned number)
{
    if (countCall())
        calls_.push_back(std::string(call).append(" ").append(std::to_string(number)));
}

// Counts the notice only; shaders, values and the active pass are left as they are.
HRESULT Effect::OnLostDevice()
{
    ++lostDeviceCount_;
    return D3D_OK;
}

HRESULT Effect::OnResetDevice()
{
    ++resetDeviceCount_;
    return D3D_OK;
}

} // namespace d3dxfx
