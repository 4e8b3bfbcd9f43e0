/*
 * Keeps one gamma ramp per adapter for the whole process, behind a mutex, and hands out copies so
 * that no caller holds a reference into the map.
 */
#include "platform/d3d9/device/gamma_ramps.h"

#include <map>
#include <mutex>

namespace d3d9rt {
namespace {

struct Ramps {
    std::mutex lock;
    std::map<UINT, D3DGAMMARAMP> byAdapter;
};

Ramps& ramps()
{
    static Ramps instance;
    return instance;
}

D3DGAMMARAMP identityRamp()
{
    D3DGAMMARAMP ramp;
    // Multiplying by 257 spreads 0 to 255 over the full 16 bits: 255 * 257 is 65535.
    for (WORD i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(i * 257);
    return ramp;
}

} // namespace

D3DGAMMARAMP gammaRamp(UINT adapter)
{
    Ramps& all = ramps();
    const std::lock_guard guard(all.lock);
    const auto found = all.byAdapter.find(adapter);
    return found == all.byAdapter.end() ? identityRamp() : found->second;
}

void setGammaRamp(UINT adapter, const D3DGAMMARAMP& ramp)
{
    Ramps& all = ramps();
    const std::lock_guard guard(all.lock);
    all.byAdapter.insert_or_assign(adapter, ramp);
}

} // namespace d3d9rt
