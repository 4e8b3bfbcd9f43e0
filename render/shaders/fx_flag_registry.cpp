// The constant rows of the shader flags and the lookups between names and codes.

#include "render/shaders/fx_flags.h"

#include <cstring>

namespace {

const FxFlagValue levels0to3[8] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}};
const FxFlagValue onlyTrue[8] = {{1, "true"}};

constexpr FxFlagDesc row(std::uint32_t id, const char* name, std::uint32_t kind, std::uint32_t valueCount,
                         const FxFlagValue (&values)[8])
{
    FxFlagDesc desc{id, name, kind, valueCount, {}};
    for (std::uint32_t i = 0; i < 8; ++i)
        desc.values[i] = values[i];
    return desc;
}

// A flag whose only value is "true".
constexpr FxFlagDesc switchRow(std::uint32_t id, const char* name, std::uint32_t kind)
{
    return row(id, name, kind, 1, onlyTrue);
}

const FxFlagDesc registry[FxFlags::count] = {
    {0, "SHADER_VERSION", FxFlagGlobal, 3, {{1, "11"}, {2, "20"}, {3, "30"}}},
    row(1, "LOD_NUM", FxFlagInstance, 4, levels0to3),
    switchRow(2, "SIMPLE_MODELS", FxFlagGlobal),
    {3, "BLUR_FILTER", FxFlagInstance, 2, {{1, "SIMPLE_FILTERx4"}, {2, "POISSON_FILTERx8"}}},
    row(4, "DEBUG_LOD_NUM", FxFlagInstance, 4, levels0to3),
    switchRow(5, "WITH_SHADOWMAP", FxFlagMaterial),
    switchRow(6, "USE_NORMALMAP", FxFlagMaterial),
    {7, "USE_SPECULAR", FxFlagMaterial, 2, {{0, "FROM_HEIGHTMAPR"}, {1, "FROM_NORMALMAPA"}}},
    {8, "USE_GLOSS", FxFlagMaterial, 2, {{0, "FROM_DIFFUSEA"}, {1, "FROM_HEIGHTMAPB"}}},
    switchRow(9, "SIMPLE_STATICS", FxFlagGlobal),
    {10, "USE_PARALLAX", FxFlagMaterial, 2, {{0, "FROM_DIFFUSEA"}, {1, "FROM_HEIGHTMAPR"}}},
    switchRow(11, "NO_ALPHA", FxFlagMaterial),
    switchRow(12, "USE_DEPTH_TEXTURE", FxFlagGlobal),
    {13, "ANIMATION_TYPE", FxFlagInstance, 2, {{0, "RIGID"}, {1, "SKINED"}}},
    {14, "PLANT_TYPE", FxFlagMaterial, 3, {{0, "SPRITE"}, {1, "SOLID"}, {2, "GRASS"}}},
    switchRow(15, "AS_PLANT", FxFlagMaterial),
    switchRow(16, "TEXTURE_ANIMATION", FxFlagMaterial),
    switchRow(17, "GLOBAL_ATTENUATION", FxFlagGlobal),
    {18, "QUALITY", FxFlagMaterial, 3, {{0, "low"}, {1, "medium"}, {2, "high"}}},
    {19, "MATERIAL_FEATURE", FxFlagMaterial, 1, {{1, "AS_GLASS"}}},
    {20, "INSTANCE_FEATURE", FxFlagInstance, 1, {{1, "AS_SOLID"}}},
    switchRow(21, "USE_VERTEXCOLOR", FxFlagMaterial),
    {22, "VERTEX_PACKED", FxFlagMaterial, 1, {{1, "LAND_PACKED"}}},
    switchRow(23, "BLENDED", FxFlagMaterial),
    {24, "LIGHT_TYPE", FxFlagMaterial, 2, {{0, "POINT_LIGHT"}, {1, "OMNI_LIGHT"}}},
    switchRow(25, "POSTEFFECT_BLUR", FxFlagInstance),
    switchRow(26, "POSTEFFECT_DOF", FxFlagInstance),
    switchRow(27, "POSTEFFECT_SEPIA", FxFlagInstance),
    switchRow(28, "SOFT_PARTICLES", FxFlagGlobal),
    switchRow(29, "VERTEX_FOG", FxFlagGlobal),
    switchRow(30, "HAZE", FxFlagInstance),
};

} // namespace

namespace FxFlags {

const FxFlagDesc* byId(std::uint32_t id)
{
    return id < count ? &registry[id] : nullptr;
}

const FxFlagDesc* byName(const char* name)
{
    for (const FxFlagDesc& flag : registry) {
        if (std::strcmp(flag.name, name) == 0)
            return &flag;
    }
    return nullptr;
}

const char* valueName(const FxFlagDesc& flag, std::uint16_t code)
{
    if (code == notSet)
        return nullptr;
    for (std::uint32_t i = 0; i < flag.valueCount; ++i) {
        if (flag.values[i].code == code)
            return flag.values[i].name;
    }
    return nullptr;
}

std::uint16_t valueCode(const FxFlagDesc& flag, const char* name)
{
    for (std::uint32_t i = 0; i < flag.valueCount; ++i) {
        if (std::strcmp(flag.values[i].name, name) == 0)
            return flag.values[i].code;
    }
    return notSet;
}

} // namespace FxFlags
