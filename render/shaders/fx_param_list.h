#pragma once

// The shader parameters, one row each in id order (a row's place is its id):
//
//     X(name, scope, type, setter, copy)
//
//     scope    Global, Material or Instance (FxParamScope)
//     type     the value type (FxParamType without its prefix)
//     setter   the argument of the global setter FxParams::set_<name>; None: the parameter has none
//     copy     what EffectBinding::copyInstance_<name> copies; None: the binding has no copy of it
//
// Arguments: Matrix (16 floats), Xyzw (4 floats), Xyz (x, y and z; w keeps its value), Float (a
// float by value), Texture (a CTexture pointer). The ids, the registry's rows, the global setters
// and the effect binding's instance accessors are all generated from this list.

#include <cstdint>

class CTexture;

// clang-format off
#define FX_PARAM_LIST(X) \
    X(mWorld,           Instance, Float4x4,  None,    Matrix) \
    X(mView,            Global,   Float4x4,  Matrix,  None) \
    X(mProjection,      Global,   Float4x4,  Matrix,  None) \
    X(mViewProj,        Global,   Float4x4,  Matrix,  None) \
    X(vScrToTex,        Global,   Float4,    Xyzw,    None) \
    X(mReflection,      Global,   Float4x4,  Matrix,  None) \
    X(vViewPos,         Global,   Float4,    Xyz,     None) \
    X(vAmbient,         Global,   Float4,    Xyz,     None) \
    X(vDiffuse,         Global,   Float4,    Xyz,     None) \
    X(vSpecular,        Global,   Float4,    Xyz,     None) \
    X(mLightInfo,       Instance, LightInfo, None,    None) \
    X(vLightDir,        Global,   Float4,    Xyz,     None) \
    X(fTime,            Global,   Float,     Float,   None) \
    X(tAlbedo,          Material, Texture,   None,    None) \
    X(tCubemap,         Material, Texture,   None,    None) \
    X(tNormalmap,       Material, Texture,   None,    None) \
    X(tDetail,          Material, Texture,   None,    None) \
    X(tLightmap,        Material, Texture,   None,    None) \
    X(tHeightmap,       Material, Texture,   None,    None) \
    X(tShadowMap,       Global,   Texture,   Texture, None) \
    X(mShadowMap,       Global,   Float4x4,  Matrix,  None) \
    X(vShadowCoeff,     Global,   Float4,    Xyzw,    None) \
    X(vShakeParams,     Material, Float4,    None,    None) \
    X(vPlantAmbient,    Global,   Float4,    Xyz,     None) \
    X(vPlantDiffuse,    Global,   Float4,    Xyz,     None) \
    X(vTexTr,           Instance, Float4,    None,    None) \
    X(vMatProp,         Material, Float4,    None,    None) \
    X(vInstData,        Instance, Float4,    None,    Xyzw) \
    X(vPlentyFade,      Global,   Float4,    Xyzw,    None) \
    X(tDiffLayer0,      Material, Texture,   None,    None) \
    X(tDiffLayer1,      Material, Texture,   None,    None) \
    X(tDiffLayer2,      Material, Texture,   None,    None) \
    X(tDiffLayer3,      Material, Texture,   None,    None) \
    X(vMatProp2,        Material, Float4,    None,    None) \
    X(vLandAmbient,     Global,   Float4,    Xyz,     None) \
    X(vLandDiffuse,     Global,   Float4,    Xyz,     None) \
    X(vSepia,           Instance, Float4,    None,    Xyzw) \
    X(vInstData1,       Instance, Float4,    None,    Xyzw) \
    X(vScreenSize,      Global,   Float4,    Xyzw,    None) \
    X(vOcludeCoeffs,    Global,   Float4,    Xyzw,    None) \
    X(tReflection,      Global,   Texture,   Texture, None) \
    X(tGradient,        Material, Texture,   None,    None) \
    X(vWaterColor,      Global,   Float4,    Xyz,     None) \
    X(vWaterWave1,      Global,   Float4,    Xyz,     None) \
    X(vWaterWave2,      Global,   Float4,    Xyz,     None) \
    X(vWaterMaterial,   Global,   Float4,    Xyzw,    None) \
    X(vWaterDistortion, Global,   Float4,    Xyz,     None) \
    X(tWReflection,     Global,   Texture,   Texture, None) \
    X(tWLightmap,       Global,   Texture,   Texture, None) \
    X(tScreen,          Global,   Texture,   Texture, None) \
    X(mGlobalFade,      Global,   Float4x4,  Matrix,  None) \
    X(fAlphaFactor,     Instance, Float,     Float,   None) \
    X(vParticleAmbient, Global,   Float4,    Xyz,     None) \
    X(vParticleDiffuse, Global,   Float4,    Xyz,     None) \
    X(vLandScale,       Global,   Float4,    Xyzw,    None) \
    X(vLandTexScale,    Global,   Float4,    Xyzw,    None) \
    X(vEyePlane,        Global,   Float4,    Xyzw,    None) \
    X(vClipDists,       Global,   Float4,    Xyzw,    None) \
    X(tDeffered0,       Global,   Texture,   Texture, None) \
    X(tDeffered1,       Global,   Texture,   Texture, None) \
    X(tDeffered2,       Global,   Texture,   Texture, None) \
    X(tDeffered3,       Global,   Texture,   Texture, None) \
    X(mViewInv,         Global,   Float4x4,  Matrix,  None) \
    X(tDepth,           Global,   Texture,   Texture, None) \
    X(vVertexFog,       Global,   Float4,    Xyzw,    None) \
    X(tHaze,            Global,   Texture,   Texture, None) \
    X(vGamma,           Global,   Float4,    Xyzw,    None)
// clang-format on

// FX_PARAM_IF_<argument>(code): the code, unless the argument is None.
#define FX_PARAM_IF_None(...)
#define FX_PARAM_IF_Matrix(...) __VA_ARGS__
#define FX_PARAM_IF_Xyzw(...) __VA_ARGS__
#define FX_PARAM_IF_Xyz(...) __VA_ARGS__
#define FX_PARAM_IF_Float(...) __VA_ARGS__
#define FX_PARAM_IF_Texture(...) __VA_ARGS__

// FX_PARAM_IF_INSTANCE_<scope>(code): the code for a parameter of instance scope.
#define FX_PARAM_IF_INSTANCE_Global(...)
#define FX_PARAM_IF_INSTANCE_Material(...)
#define FX_PARAM_IF_INSTANCE_Instance(...) __VA_ARGS__

// The arguments of the list: the C++ type a setter or copy takes and, for floats, how many it
// copies.
namespace FxParamArgument {

template <std::uint32_t n>
struct Floats {
    using Type = const float*;
    static constexpr std::uint32_t floats = n;
};
using Matrix = Floats<16>;
using Xyzw = Floats<4>;
using Xyz = Floats<3>;
struct Float {
    using Type = float;
};
struct Texture {
    using Type = CTexture*;
};

} // namespace FxParamArgument
