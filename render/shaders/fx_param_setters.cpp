// The setters of the global values: each clears the external flag and copies its argument into the
// parameter's global value.

#include "render/shaders/fx_param_texture.h"
#include "render/shaders/fx_params.h"

#include <cstring>

namespace {

// The parameter's global value, made ready to hold a value inline.
FxParamValue& global(std::uint32_t id)
{
    FxParamValue& value = *FxParams::globalValue(id);
    value.external = false;
    return value;
}

void copyFloats(std::uint32_t id, const float* floats, std::size_t n)
{
    std::memcpy(global(id).data, floats, n * sizeof(float));
}

} // namespace

// Each setter names its parameter's id once, so a global value never needs a lookup by name.
#define FX_FLOATS_SETTER(name, id, n)                                                                                  \
    void FxParams::set_##name(const float* values) { copyFloats(id, values, n); }
#define FX_FLOAT_SETTER(name, id)                                                                                      \
    void FxParams::set_##name(float value) { copyFloats(id, &value, 1); }
#define FX_TEXTURE_SETTER(name, id)                                                                                    \
    void FxParams::set_##name(CTexture* texture) { storeTexture(global(id), texture); }

FX_FLOATS_SETTER(mView, 1, 16)
FX_FLOATS_SETTER(mProjection, 2, 16)
FX_FLOATS_SETTER(mViewProj, 3, 16)
FX_FLOATS_SETTER(mReflection, 5, 16)
FX_FLOATS_SETTER(mShadowMap, 20, 16)
FX_FLOATS_SETTER(mGlobalFade, 50, 16)
FX_FLOATS_SETTER(mViewInv, 62, 16)

FX_FLOATS_SETTER(vScrToTex, 4, 4)
FX_FLOATS_SETTER(vShadowCoeff, 21, 4)
FX_FLOATS_SETTER(vPlentyFade, 28, 4)
FX_FLOATS_SETTER(vScreenSize, 38, 4)
FX_FLOATS_SETTER(vOcludeCoeffs, 39, 4)
FX_FLOATS_SETTER(vWaterMaterial, 45, 4)
FX_FLOATS_SETTER(vLandScale, 54, 4)
FX_FLOATS_SETTER(vLandTexScale, 55, 4)
FX_FLOATS_SETTER(vEyePlane, 56, 4)
FX_FLOATS_SETTER(vClipDists, 57, 4)
FX_FLOATS_SETTER(vVertexFog, 64, 4)
FX_FLOATS_SETTER(vGamma, 66, 4)

FX_FLOATS_SETTER(vViewPos, 6, 3)
FX_FLOATS_SETTER(vAmbient, 7, 3)
FX_FLOATS_SETTER(vDiffuse, 8, 3)
FX_FLOATS_SETTER(vSpecular, 9, 3)
FX_FLOATS_SETTER(vLightDir, 11, 3)
FX_FLOATS_SETTER(vPlantAmbient, 23, 3)
FX_FLOATS_SETTER(vPlantDiffuse, 24, 3)
FX_FLOATS_SETTER(vLandAmbient, 34, 3)
FX_FLOATS_SETTER(vLandDiffuse, 35, 3)
FX_FLOATS_SETTER(vWaterColor, 42, 3)
FX_FLOATS_SETTER(vWaterWave1, 43, 3)
FX_FLOATS_SETTER(vWaterWave2, 44, 3)
FX_FLOATS_SETTER(vWaterDistortion, 46, 3)
FX_FLOATS_SETTER(vParticleAmbient, 52, 3)
FX_FLOATS_SETTER(vParticleDiffuse, 53, 3)

FX_FLOAT_SETTER(fTime, 12)

FX_TEXTURE_SETTER(tShadowMap, 19)
FX_TEXTURE_SETTER(tReflection, 40)
FX_TEXTURE_SETTER(tWReflection, 47)
FX_TEXTURE_SETTER(tWLightmap, 48)
FX_TEXTURE_SETTER(tScreen, 49)
FX_TEXTURE_SETTER(tDeffered0, 58)
FX_TEXTURE_SETTER(tDeffered1, 59)
FX_TEXTURE_SETTER(tDeffered2, 60)
FX_TEXTURE_SETTER(tDeffered3, 61)
FX_TEXTURE_SETTER(tDepth, 63)
FX_TEXTURE_SETTER(tHaze, 65)

void FxParams::set_fAlphaFactor(float) {}
