// Beginning and ending techniques and passes, and the "techs/f" statistic of passes begun.

#include "core/debug_stats.h"
#include "core/log_stream.h"
#include "render/effects/tech/effect_tech.h"

namespace {

std::uint32_t passesBegun = 0;

} // namespace

bool EffectTech::begin(std::uint32_t passType)
{
    if (techOfPassType[passType] == -1)
        return false;
    curPassType = passType;
    ID3DXEffect* effect = effectOf(passType);
    effect->SetTechnique(techniqueOf(passType));
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE);
    return true;
}

void EffectTech::end()
{
    effectOf(curPassType)->End();
    curPassType = PassType::none;
}

bool EffectTech::beginPass(std::uint32_t pass)
{
    ++passesBegun;
    // The pass draws all the same, with what the effect could set.
    if (FAILED(effectOf(curPassType)->BeginPass(pass)))
        QEL::logLine("WARNING", "Effect: BeginPass ", pass, " of ", name, " technique ", PassType::name(curPassType),
                     " failed");
    curPass = std::int32_t(pass);
    return true;
}

void EffectTech::endPass()
{
    effectOf(curPassType)->EndPass();
    curPass = -1;
}

void EffectTech::commitChanges()
{
    if (FAILED(effectOf(curPassType)->CommitChanges()))
        QEL::logLine("WARNING", "Effect: CommitChanges of ", name, " technique ", PassType::name(curPassType),
                     " failed");
}

void EffectTech::reportFrameStats()
{
    if (DebugStats::currentPage() != -1)
        DebugStats::addLine("techs/f", static_cast<int>(passesBegun));
    passesBegun = 0;
}
