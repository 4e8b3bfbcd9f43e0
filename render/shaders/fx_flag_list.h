#pragma once

// The shader flags, one row each in id order (a row's place is its id):
//
//     X(name, kind, values...)
//
//     kind     Global, Material or Instance: the level that sets the flag's value (FxFlagKind)
//     values   the flag's values in order, each {code, "name"}
//
// The ids and the registry's rows are generated from this list.

// clang-format off
#define FX_FLAG_LIST(X) \
    X(SHADER_VERSION,     Global,   {1, "11"}, {2, "20"}, {3, "30"}) \
    X(LOD_NUM,            Instance, {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}) \
    X(SIMPLE_MODELS,      Global,   {1, "true"}) \
    X(BLUR_FILTER,        Instance, {1, "SIMPLE_FILTERx4"}, {2, "POISSON_FILTERx8"}) \
    X(DEBUG_LOD_NUM,      Instance, {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}) \
    X(WITH_SHADOWMAP,     Material, {1, "true"}) \
    X(USE_NORMALMAP,      Material, {1, "true"}) \
    X(USE_SPECULAR,       Material, {0, "FROM_HEIGHTMAPR"}, {1, "FROM_NORMALMAPA"}) \
    X(USE_GLOSS,          Material, {0, "FROM_DIFFUSEA"}, {1, "FROM_HEIGHTMAPB"}) \
    X(SIMPLE_STATICS,     Global,   {1, "true"}) \
    X(USE_PARALLAX,       Material, {0, "FROM_DIFFUSEA"}, {1, "FROM_HEIGHTMAPR"}) \
    X(NO_ALPHA,           Material, {1, "true"}) \
    X(USE_DEPTH_TEXTURE,  Global,   {1, "true"}) \
    X(ANIMATION_TYPE,     Instance, {0, "RIGID"}, {1, "SKINED"}) \
    X(PLANT_TYPE,         Material, {0, "SPRITE"}, {1, "SOLID"}, {2, "GRASS"}) \
    X(AS_PLANT,           Material, {1, "true"}) \
    X(TEXTURE_ANIMATION,  Material, {1, "true"}) \
    X(GLOBAL_ATTENUATION, Global,   {1, "true"}) \
    X(QUALITY,            Material, {0, "low"}, {1, "medium"}, {2, "high"}) \
    X(MATERIAL_FEATURE,   Material, {1, "AS_GLASS"}) \
    X(INSTANCE_FEATURE,   Instance, {1, "AS_SOLID"}) \
    X(USE_VERTEXCOLOR,    Material, {1, "true"}) \
    X(VERTEX_PACKED,      Material, {1, "LAND_PACKED"}) \
    X(BLENDED,            Material, {1, "true"}) \
    X(LIGHT_TYPE,         Material, {0, "POINT_LIGHT"}, {1, "OMNI_LIGHT"}) \
    X(POSTEFFECT_BLUR,    Instance, {1, "true"}) \
    X(POSTEFFECT_DOF,     Instance, {1, "true"}) \
    X(POSTEFFECT_SEPIA,   Instance, {1, "true"}) \
    X(SOFT_PARTICLES,     Global,   {1, "true"}) \
    X(VERTEX_FOG,         Global,   {1, "true"}) \
    X(HAZE,               Instance, {1, "true"})
// clang-format on
