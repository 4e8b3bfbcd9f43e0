#pragma once

// One compiled variant of an effect. It holds up to four D3DX techniques, one per pass type, each
// taken from an effect compiled with the variant's macros (or shared with an earlier variant whose
// compile inputs were the same). For each technique it keeps the shader constant tables of its passes
// and a binding of every shader parameter the technique uses, so that the render queue can begin a
// technique, step through its passes and upload parameter values by scope without looking names up.
// The D3DX objects live in the variant's entry of the effect slot table (tech/effect_slots.h).

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "render/common/failure_note.h"
#include "render/effects/compile/effect_define.h"

#include <cstdint>
#include <span>
#include <string>

class EffectBinding;
class Lexer;
struct Material;
namespace RenderQueue {
struct Entry;
}

// The pass types, in the order of their technique names "Opaque", "Transparent", "Shadowcast",
// "Deffered"; `none` is no pass type.
namespace PassType {
inline constexpr std::uint32_t count = 4;
inline constexpr std::uint32_t none = 4;
// The technique name of a pass type below `count`.
const char* name(std::uint32_t passType);
} // namespace PassType

class EffectTech {
public:
    static constexpr std::uint32_t maxPasses = 3;
    static constexpr std::uint32_t scopeCount = 3;
    static constexpr std::uint32_t maxIdsPerScope = 32;
    // Gathered values of one parameter for one instanced draw.
    static constexpr std::uint32_t maxBatchBytes = 4096;

    // One shader parameter used by one technique.
    struct Binding {
        D3DXHANDLE handle;      // the parameter in the effect
        std::uint16_t idIndex;  // position of the parameter's id in `ids` of its scope
        std::uint16_t elements; // array elements, 0 for a parameter that is no array
        D3DXHANDLE vsConst[maxPasses]; // per pass: the constant of that name in the vertex shader
        D3DXHANDLE psConst[maxPasses]; // and in the pixel shader
        D3DXHANDLE vsSize[maxPasses];  // the constants named "<name>Size"
        D3DXHANDLE psSize[maxPasses];
    };

    struct BindingGroup {
        std::uint32_t count;
        Binding* first;
    };

    EffectTech();
    ~EffectTech() { release(); }
    EffectTech(const EffectTech&) = delete;
    EffectTech& operator=(const EffectTech&) = delete;

    // Names the variant after its effect and takes an entry of the effect slot table; false (and
    // nothing changed) when the table is full.
    bool init(const char* effectName);
    // Frees the bindings and the slot: back to the state of a new object.
    void release();

    // Compiles the variant from the text of `source` from its read position on, with the defines
    // and the '+' tokens of effectName as macros, and takes the pass types it still lacks from the
    // compiled effect. Every pass type that effect has is appended to outPassTypes (count in
    // *outPassTypeCount), and *outEffect gets a reference of the caller's own on it (null when none
    // was made), so that later variants of equal compile inputs can share it. False after "ERROR"
    // lines.
    bool compile(const Lexer& source, const EffectDefine* defines, std::uint32_t count,
                 std::uint32_t* outPassTypes, std::uint32_t* outPassTypeCount, const char* effectName,
                 ID3DXEffect** outEffect);
    // Takes the listed pass types this variant still lacks from a compiled effect, in list order.
    // False after an "ERROR" line when a technique does not fit the variant.
    bool shareFrom(ID3DXEffect* effect, const std::uint32_t* passTypes, std::uint32_t count);

    // Drawing, on the pass type begun.
    bool begin(std::uint32_t passType);
    void end();
    bool beginPass(std::uint32_t pass);
    void endPass();
    void commitChanges();

    // Parameter uploads by scope; the pass type must be one the variant has a technique for. The
    // instance uploads write the shader constants of the pass begun.
    void setGlobalParams(std::uint32_t passType);
    void setMaterialParams(std::uint32_t passType, const Material* material);
    void setInstanceParams(std::uint32_t passType, const EffectBinding* binding);
    void setInstanceParamsArray(const RenderQueue::Entry* first, const RenderQueue::Entry* end,
                                std::uint32_t passType);

    // The largest element count among the binding's instance values that the pass type's technique
    // uses; 0 when it has no technique for the pass type or uses none.
    std::uint32_t maxInstanceElements(const EffectBinding* binding, std::uint32_t passType) const;
    // Bindings by technique index (not pass type).
    std::uint32_t getBindingCount(std::uint32_t technique, std::uint32_t scope) const;
    void getBinding(Binding& out, std::uint32_t technique, std::uint32_t scope, std::uint32_t i) const;

    // Annotations of the pass type's technique; 0, 0.0 or false when it has none of that name.
    int getAnnotationInt(const char* name, std::uint32_t passType) const;
    float getAnnotationFloat(const char* name, std::uint32_t passType) const;
    bool getAnnotationBool(const char* name, std::uint32_t passType) const;

    // The variant was compiled: its slot holds its effects.
    bool isCompiled() const { return compiled; }

    // The pass type of that technique name, PassType::none when none.
    static std::uint32_t passTypeByName(const char* name);

    // Creates the effect pool every compiled effect is created in; on failure there is none, with
    // an "ERROR" line.
    static void createSharedPool();
    // Releases the pool; there is none afterwards.
    static void releaseSharedPool();
    // The pool; null when there is none.
    static ID3DXEffectPool* sharedPool();
    // OnLostDevice / OnResetDevice on every effect of every slot.
    static void onLostDeviceAll();
    static void onResetDeviceAll();
    // Adds "techs/f" (passes begun since the last report) when a statistics page is current, and
    // starts counting again.
    static void reportFrameStats();
    // Empties the shader cache file "data\shaders.cache".
    static void clearShaderCache();

    // Read by the render queue.
    std::int32_t techOfPassType[PassType::count]; // per pass type: its technique's index, -1 when none
    std::uint32_t passCount[PassType::count];     // per pass type: its technique's passes

private:
    // Tests read the variant's own state through this view (tests/render/effects/effect_views.h).
    friend class EffectTechView;

    // The shader constant tables of one pass: vertex, then pixel shader (null where it has none).
    struct PassTables {
        ID3DXConstantTable* vertex;
        ID3DXConstantTable* pixel;
    };
    // The parameters a technique's shaders use, by scope; defined where techniques are set up.
    struct UsedParameters;

    // Makes the technique of the effect the pass type's, with a reference of the slot's own on the
    // effect; false (and nothing changed) when setupTech refuses it.
    bool takeTechnique(std::uint32_t passType, ID3DXEffect* effect, D3DXHANDLE technique);
    // Fills the constant tables and bindings of a pass type whose slot entries are filled; false
    // after an "ERROR" line, before anything is filled, when the technique has more passes or its
    // shaders more parameters of one scope than the variant holds.
    bool setupTech(std::uint32_t passType);
    // The phases of setupTech. The variant holds the technique's passes and the ids of the
    // parameters its shaders use (false after an "ERROR" line when not); the constant tables of the
    // passes go into the slot; one block of bindings is made for the parameters.
    bool holdsPasses(std::uint32_t passType, std::uint32_t passes) const;
    UsedParameters usedParameters(std::uint32_t passType) const;
    bool holdsParameters(std::uint32_t passType, const UsedParameters& used) const;
    void readConstantTables(std::uint32_t passType, std::uint32_t passes);
    void bindParameters(std::uint32_t passType, const UsedParameters& used, std::uint32_t passes);

    ID3DXEffect* effectOf(std::uint32_t passType) const;
    D3DXHANDLE techniqueOf(std::uint32_t passType) const;
    // The bindings of one scope of the pass type's technique.
    std::span<const Binding> scopeBindings(std::uint32_t passType, std::uint32_t scope) const;
    // The tables of the pass begun on the pass type; both null when no pass is begun.
    PassTables passTables(std::uint32_t passType) const;
    // Writes `count` floats into the constant of the binding's parameter in each shader of the pass
    // begun that uses it.
    void setFloatConstants(const PassTables& tables, const Binding& binding, const float* values,
                           std::uint32_t count) const;

    std::string name;
    std::uint32_t techCount = 0;
    std::int32_t slot = -1; // entry in the effect slot table, -1 when none
    std::uint32_t idCount[scopeCount];
    std::uint32_t ids[scopeCount][maxIdsPerScope];
    BindingGroup bindings[PassType::count][scopeCount];
    std::uint32_t curPassType = PassType::none;
    std::int32_t curPass = -1;
    bool compiled = false;
    // Drawing repeats at every frame: each failure of it is written once per device life.
    FailureNote failures;
};
