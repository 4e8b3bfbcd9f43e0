#pragma once

// The shader parameter registry: the 67 effect variables the engine feeds, by id, name, scope and
// value type; the process-wide global values of the parameters of global scope, with one setter per
// parameter; and the override flags that keep a global value out of the effects.

#include "render/shaders/fx_param_value.h"

#include <cstdint>

class CTexture;

enum FxParamScope : std::uint32_t {
    FxScopeGlobal = 0,
    FxScopeMaterial = 1,
    FxScopeInstance = 2,
};

enum FxParamType : std::uint32_t {
    FxTypeInt = 0,
    FxTypeInt4 = 1,
    FxTypeFloat = 2,
    FxTypeFloat4 = 3,
    FxTypeFloat4x4 = 4,
    FxTypeTexture = 5,
    FxTypeLightInfo = 6,
};

struct FxParamTypeDesc {
    std::uint32_t type;
    std::uint32_t bytes;
    std::uint32_t floats; // floats one element occupies when uploaded as a float array
};

struct FxParamDesc {
    std::uint32_t id;
    const char* name;
    std::uint32_t scope;
    std::uint32_t type;
};

namespace FxParams {

inline constexpr std::uint32_t count = 67;
inline constexpr std::uint32_t scopeCount = 3;
// The id that stands for "no parameter".
inline constexpr std::uint32_t none = count;

// The row of an id below `count`; null for any other id.
const FxParamDesc* desc(std::uint32_t id);
const FxParamTypeDesc& typeDesc(std::uint32_t type);
// The id of the row of that name (byte for byte), or `none`.
std::uint32_t idByName(const char* name);

// The global value of a parameter of global scope; null for other scopes and ids.
FxParamValue* globalValue(std::uint32_t id);
std::uint32_t globalValueCount();
// The i-th record of the values pool (i below `count`); null for any other index.
FxParamValue* poolValue(std::uint32_t i);
// Gives every parameter of global scope a zeroed global value from the pool.
void init();
void shutdown();

// While a parameter's override byte is set, its global value is not uploaded into the effects.
void initOverrides();
void resetOverrides();
void shutdownOverrides();
bool isOverridden(std::uint32_t id);

void set_mView(const float* matrix);
void set_mProjection(const float* matrix);
void set_mViewProj(const float* matrix);
void set_mReflection(const float* matrix);
void set_mShadowMap(const float* matrix);
void set_mGlobalFade(const float* matrix);
void set_mViewInv(const float* matrix);

void set_vScrToTex(const float* xyzw);
void set_vShadowCoeff(const float* xyzw);
void set_vPlentyFade(const float* xyzw);
void set_vScreenSize(const float* xyzw);
void set_vOcludeCoeffs(const float* xyzw);
void set_vWaterMaterial(const float* xyzw);
void set_vLandScale(const float* xyzw);
void set_vLandTexScale(const float* xyzw);
void set_vEyePlane(const float* xyzw);
void set_vClipDists(const float* xyzw);
void set_vVertexFog(const float* xyzw);
void set_vGamma(const float* xyzw);

// x, y and z; w keeps its value.
void set_vViewPos(const float* xyz);
void set_vAmbient(const float* xyz);
void set_vDiffuse(const float* xyz);
void set_vSpecular(const float* xyz);
void set_vLightDir(const float* xyz);
void set_vPlantAmbient(const float* xyz);
void set_vPlantDiffuse(const float* xyz);
void set_vParticleAmbient(const float* xyz);
void set_vParticleDiffuse(const float* xyz);
void set_vLandAmbient(const float* xyz);
void set_vLandDiffuse(const float* xyz);
void set_vWaterColor(const float* xyz);
void set_vWaterWave1(const float* xyz);
void set_vWaterWave2(const float* xyz);
void set_vWaterDistortion(const float* xyz);

void set_fTime(float value);
// "fAlphaFactor" is an instance parameter without a global value: this setter does nothing (bindings
// carry its values).
void set_fAlphaFactor(float value);

void set_tShadowMap(CTexture* texture);
void set_tReflection(CTexture* texture);
void set_tWReflection(CTexture* texture);
void set_tWLightmap(CTexture* texture);
void set_tScreen(CTexture* texture);
void set_tDeffered0(CTexture* texture);
void set_tDeffered1(CTexture* texture);
void set_tDeffered2(CTexture* texture);
void set_tDeffered3(CTexture* texture);
void set_tDepth(CTexture* texture);
void set_tHaze(CTexture* texture);

} // namespace FxParams
