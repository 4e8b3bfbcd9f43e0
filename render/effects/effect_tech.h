#pragma once

// One instantiated variant of an effect: what the effect table keeps of it. Its compiled effects come
// from the variant compiler (variant_compiler.h).

#include <cstdint>
#include <string>

class EffectTech {
public:
    EffectTech() = default;
    ~EffectTech() { release(); }
    EffectTech(const EffectTech&) = delete;
    EffectTech& operator=(const EffectTech&) = delete;

    // Names the variant after its effect and takes an entry of the effect slot table; false (and
    // nothing changed) when the table is full.
    bool init(const char* effectName);
    // Back to the state of a new object.
    void release();

    // Empties the shader cache file "data\shaders.cache".
    static void clearShaderCache();

    std::string name;
    std::int32_t slot = -1; // entry in the effect slot table, -1 when none
    bool compiled = false;
};
