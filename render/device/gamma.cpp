// The gamma ramp from the stored contrast and brightness.

#include "d3dapp/framework_globals.h"
#include "render/device/render_device.h"

namespace Render {
namespace {

float contrast = 1.0f;
float brightness = 0.0f;

} // namespace

void setContrast(float value)
{
    contrast = value;
    applyGammaRamp();
}

void setBrightness(float value)
{
    brightness = value;
    applyGammaRamp();
}

float getContrast()
{
    return contrast;
}

float getBrightness()
{
    return brightness;
}

void applyGammaRamp()
{
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) {
        const float x = static_cast<float>(i) / 255.0f;
        // Contrast turns the line around mid-grey, brightness shifts it, and the entry is the mean
        // of both. With contrast 2 and brightness 0, x = 1 gives (1.5 + 1) / 2 = 1.25, and the
        // defaults give x back.
        const float y = (x - 0.5f) * contrast + 0.5f;
        const float t = x + brightness;
        float v = (y + t) * 0.5f;
        // Clamped first because a value outside WORD's range has no defined conversion.
        v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
        const auto entry = static_cast<WORD>(v * 65535.0f);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = entry;
    }
    g_d3dDevice->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
}

} // namespace Render
