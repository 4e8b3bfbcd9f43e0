#pragma once

// An effect: one loaded ".lfx" file. Its header block declares the global flags the effect is pinned
// to, the shader parameters it uses (each with a slot in its scope), the flag dimensions that span its
// variant space, and the compile statements that say from which source each variant is compiled with
// which flags as macros. Variants are instantiated on demand; variants with equal compile inputs
// share one compilation.
//
// A variant handle of 0 or more is the index of an instantiated variant; a negative handle h stands
// for the variant whose linear index is ~h.
//
// All effects live in one process-wide table; entries never move while in use.
//
// From a draw's binding to a compiled, cached variant, in render/effects/:
//   binding/effect_binding.cpp       a material's flag settings choose a variant of its effect: its
//                                    handle, by the variant arithmetic of file/effect_variants.cpp
//   file/effect_compile.cpp          on the variant's first draw the render queue has it made
//                                    (Effect::compileTech); each compile statement becomes a combo
//                                    of defines, and an equal combo shares its compiled effect
//   tech/effect_tech_techniques.cpp  a new combo is compiled (EffectTech::compile); the variant takes
//                                    the effect's techniques and sets each up: constant tables and
//                                    parameter bindings, in its entry of tech/effect_slots.h
//   compile/cached_compile.cpp       the compiled effect of a source and defines: from the shader
//                                    cache (compile/shader_cache.h, shader_cache_index.h) on a hit,
//                                    else compiled, with includes through compile/effect_include.h,
//                                    and appended to the cache
// The file is read by file/effect_load.cpp and file/effect_techs_parser.cpp; the table of effects
// and its reloads are file/effect_table.cpp.

#include "render/common/failure_note.h"
#include "render/effects/compile/effect_define.h"
#include "render/effects/file/sd_data_chunk.h"
#include "render/effects/tech/effect_tech.h"
#include "render/shaders/fx_flags.h"
#include "render/shaders/fx_params.h"

#include <cstdint>
#include <string>

class Effect {
public:
    static constexpr std::uint32_t maxEffects = 32;
    static constexpr std::uint32_t maxVariants = 64;
    static constexpr std::uint32_t maxDims = 16;
    static constexpr std::uint32_t maxValues = 8;
    static constexpr std::uint32_t maxDeps = 4;
    static constexpr std::uint32_t maxPins = 8;
    static constexpr std::uint32_t maxCompiles = 4;
    static constexpr std::uint32_t maxCompileFlags = 16;
    static constexpr std::uint32_t maxSources = 4;
    static constexpr std::uint32_t maxCombos = maxVariants * maxCompiles;
    static constexpr std::uint32_t maxDefines = 16;
    static constexpr std::uint32_t maxNameLength = 63;
    // Slots an effect may hand out: bindings hold four instance values, materials sixteen.
    static constexpr std::int32_t maxInstanceSlots = 4;
    static constexpr std::int32_t maxMaterialSlots = 16;

    struct DimValue {
        std::uint16_t code; // FxFlags::notSet for "not_used"
        std::uint32_t depCount;
        std::uint32_t deps[maxDeps];
    };

    struct Dim {
        std::uint32_t flag;
        std::uint32_t valueCount;
        DimValue values[maxValues];
        std::int32_t valueByCode[8]; // position of the value of each code 0 to 7, -1 when none
        std::int32_t notUsedPosition;
    };

    struct VariantDesc {
        std::uint32_t linear;
        std::uint32_t dimCount;
        std::uint32_t values[FxFlags::count]; // position of the chosen value, per dimension
    };

    struct Compile {
        std::uint32_t source;
        std::uint32_t flagCount;
        std::uint32_t flags[maxCompileFlags];
    };

    // One compilation of a compile statement's defines. The combo keeps a reference of its own on
    // the compiled effect and lists every pass type that effect has, so that a variant sharing it
    // can take any pass type it still lacks, whichever variant compiled it first.
    struct Combo {
        EffectTech* owner;
        ID3DXEffect* effect; // null when the compilation failed
        std::uint32_t passTypeCount;
        std::uint32_t passTypes[PassType::count];
        std::uint32_t source;
        std::uint32_t defineCount;
        EffectDefine defines[maxDefines];
    };

    Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // The loaded effect of that name, loading it into the next free entry when there is none; null
    // when it cannot be loaded, when the name is longer than 63 bytes, or when the table is full.
    static Effect* getEffect(const char* name);
    // Empties every entry of the table.
    static void releaseAll();
    static void initModule();
    static void shutdown();
    // Reloads every effect pinned to the flag (every effect for FxFlags::all) and brings back its
    // variants under their former indexes.
    static void reloadForFlag(std::uint32_t flag);
    // Empties the shader cache, then reloads every effect.
    static void reloadAll();
    // The name's text before its first '+', followed by ".lfx"; valid until the next call.
    static const char* fileNameOf(const char* name);

    // Reads and parses the effect file of `name` into this empty entry.
    bool load(const char* name);
    void reset();
    bool isLoaded() const { return index != -1; }

    // Makes sure the variant of a negative handle exists and sets the handle to its index; with
    // `compile`, compiles it (or shares an equal compilation). False after an "ERROR" line; a
    // variant that cannot be made (outside the variant space, no variant or slot left) keeps its
    // negative handle, and its line is written once per device life.
    bool compileTech(std::int32_t& handle, bool compile);
    std::uint32_t linearIndex(const VariantDesc& desc) const;
    std::int32_t findVariant(const VariantDesc& desc) const;
    void decodeVariant(std::int32_t handle, VariantDesc& out) const;

    // What the bindings, uploads and the render queue read.
    std::string name;
    std::int32_t index = -1;
    // Changes whenever the entry is emptied (a reload empties it first), so that what others derived
    // from its variants can tell it is stale.
    std::uint32_t generation = 0;
    std::int32_t variantCount = 0;
    EffectTech techs[maxVariants];
    VariantDesc variants[maxVariants];
    std::int32_t paramSlot[FxParams::scopeCount][FxParams::count];
    std::int32_t variantTotal = 0;
    std::int32_t flagToDim[FxFlags::count];
    std::int32_t dimCount = 0;
    Dim dims[maxDims];

private:
    // The parser of the Techs block fills the variant space, the compile statements and the sources.
    friend class EffectTechsParser;
    // Tests read the loader's state through this view (tests/render/effects/effect_views.h).
    friend class EffectView;

    // The defines of one compile statement, with room for the pins that a compilation adds.
    struct DefineList;

    bool readPins(Lexer& header, const std::string& fileName);
    bool readParams(Lexer& header, const std::string& fileName);
    // Turns compile statement c of variant i into defines and compiles or shares them.
    bool compileStatement(const Compile& c, std::int32_t i);
    // The phases of compileStatement. The statement's defines for the variant: the chosen codes of
    // its flags that are dimensions, then the dependencies on its other flags; false when they do
    // not fit beside the pins.
    bool definesOf(const Compile& c, const VariantDesc& variant, DefineList& list) const;
    // The combo of the same source and defines; null when there is none.
    const Combo* findCombo(std::uint32_t source, const DefineList& list) const;
    // A new combo of the defines, compiled for variant i with the pins' global values added.
    bool compileCombo(const Compile& c, std::int32_t i, DefineList& list);
    bool isPinnedTo(std::uint32_t flag) const;
    // Loads the effect again under its name and brings its variants back.
    void reload();
    // The entry's position in the effect table.
    std::int32_t tablePosition() const;
    void clearSlots();

    // The loader's state.
    std::int32_t paramCount[FxParams::scopeCount];
    std::int32_t compileCount = 0;
    Compile compiles[maxCompiles];
    std::int32_t pinCount = 0;
    std::uint32_t pins[maxPins];
    std::int32_t sourceCount = 0;
    SDDataChunk sources[maxSources];
    std::int32_t comboCount = 0;
    Combo combos[maxCombos];
    // A variant that cannot be made is asked for again at every draw of its bindings: each such
    // failure is written once per device life.
    FailureNote failures;
};
