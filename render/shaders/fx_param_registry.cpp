// The constant rows of the shader parameters and of their value types.

#include "render/shaders/fx_params.h"

#include <cstring>

namespace {

const FxParamTypeDesc types[] = {
    {FxTypeInt, 4, 1},       {FxTypeInt4, 16, 4},      {FxTypeFloat, 4, 1},     {FxTypeFloat4, 16, 4},
    {FxTypeFloat4x4, 64, 16}, {FxTypeTexture, 0, 0}, {FxTypeLightInfo, 32, 8},
};

constexpr std::uint32_t G = FxScopeGlobal;
constexpr std::uint32_t M = FxScopeMaterial;
constexpr std::uint32_t I = FxScopeInstance;

const FxParamDesc registry[FxParams::count] = {
    {0, "mWorld", I, FxTypeFloat4x4},
    {1, "mView", G, FxTypeFloat4x4},
    {2, "mProjection", G, FxTypeFloat4x4},
    {3, "mViewProj", G, FxTypeFloat4x4},
    {4, "vScrToTex", G, FxTypeFloat4},
    {5, "mReflection", G, FxTypeFloat4x4},
    {6, "vViewPos", G, FxTypeFloat4},
    {7, "vAmbient", G, FxTypeFloat4},
    {8, "vDiffuse", G, FxTypeFloat4},
    {9, "vSpecular", G, FxTypeFloat4},
    {10, "mLightInfo", I, FxTypeLightInfo},
    {11, "vLightDir", G, FxTypeFloat4},
    {12, "fTime", G, FxTypeFloat},
    {13, "tAlbedo", M, FxTypeTexture},
    {14, "tCubemap", M, FxTypeTexture},
    {15, "tNormalmap", M, FxTypeTexture},
    {16, "tDetail", M, FxTypeTexture},
    {17, "tLightmap", M, FxTypeTexture},
    {18, "tHeightmap", M, FxTypeTexture},
    {19, "tShadowMap", G, FxTypeTexture},
    {20, "mShadowMap", G, FxTypeFloat4x4},
    {21, "vShadowCoeff", G, FxTypeFloat4},
    {22, "vShakeParams", M, FxTypeFloat4},
    {23, "vPlantAmbient", G, FxTypeFloat4},
    {24, "vPlantDiffuse", G, FxTypeFloat4},
    {25, "vTexTr", I, FxTypeFloat4},
    {26, "vMatProp", M, FxTypeFloat4},
    {27, "vInstData", I, FxTypeFloat4},
    {28, "vPlentyFade", G, FxTypeFloat4},
    {29, "tDiffLayer0", M, FxTypeTexture},
    {30, "tDiffLayer1", M, FxTypeTexture},
    {31, "tDiffLayer2", M, FxTypeTexture},
    {32, "tDiffLayer3", M, FxTypeTexture},
    {33, "vMatProp2", M, FxTypeFloat4},
    {34, "vLandAmbient", G, FxTypeFloat4},
    {35, "vLandDiffuse", G, FxTypeFloat4},
    {36, "vSepia", I, FxTypeFloat4},
    {37, "vInstData1", I, FxTypeFloat4},
    {38, "vScreenSize", G, FxTypeFloat4},
    {39, "vOcludeCoeffs", G, FxTypeFloat4},
    {40, "tReflection", G, FxTypeTexture},
    {41, "tGradient", M, FxTypeTexture},
    {42, "vWaterColor", G, FxTypeFloat4},
    {43, "vWaterWave1", G, FxTypeFloat4},
    {44, "vWaterWave2", G, FxTypeFloat4},
    {45, "vWaterMaterial", G, FxTypeFloat4},
    {46, "vWaterDistortion", G, FxTypeFloat4},
    {47, "tWReflection", G, FxTypeTexture},
    {48, "tWLightmap", G, FxTypeTexture},
    {49, "tScreen", G, FxTypeTexture},
    {50, "mGlobalFade", G, FxTypeFloat4x4},
    {51, "fAlphaFactor", I, FxTypeFloat},
    {52, "vParticleAmbient", G, FxTypeFloat4},
    {53, "vParticleDiffuse", G, FxTypeFloat4},
    {54, "vLandScale", G, FxTypeFloat4},
    {55, "vLandTexScale", G, FxTypeFloat4},
    {56, "vEyePlane", G, FxTypeFloat4},
    {57, "vClipDists", G, FxTypeFloat4},
    {58, "tDeffered0", G, FxTypeTexture},
    {59, "tDeffered1", G, FxTypeTexture},
    {60, "tDeffered2", G, FxTypeTexture},
    {61, "tDeffered3", G, FxTypeTexture},
    {62, "mViewInv", G, FxTypeFloat4x4},
    {63, "tDepth", G, FxTypeTexture},
    {64, "vVertexFog", G, FxTypeFloat4},
    {65, "tHaze", G, FxTypeTexture},
    {66, "vGamma", G, FxTypeFloat4},
};

} // namespace

namespace FxParams {

const FxParamDesc* desc(std::uint32_t id)
{
    return id < count ? &registry[id] : nullptr;
}

const FxParamTypeDesc& typeDesc(std::uint32_t type)
{
    return types[type];
}

std::uint32_t idByName(const char* name)
{
    for (const FxParamDesc& param : registry) {
        if (std::strcmp(param.name, name) == 0)
            return param.id;
    }
    return none;
}

} // namespace FxParams
