// The choice of the start settings from the device catalog.

#include "d3dapp/d3d_application.h"

#include "d3dapp/error_messages.h"
#include "d3dapp/framework_globals.h"

namespace {

// Picks the configurations the application starts with, one for fullscreen and one for windowed
// mode. Each pick method walks the catalog through walkConfigs, keeps the best candidate so far,
// and writes it to its own half of the settings together with a display mode and present interval.
// Both also set settings.windowed on success, so chooseStartSettings depends on the order in which
// it calls them.
constexpr UINT fullscreenModeWidth = 1024;
constexpr UINT fullscreenModeHeight = 768;

// A configuration met while walking the catalog.
struct Candidate {
    // The pointers refer to entries owned by the catalog. A null config means that nothing has
    // been chosen yet.
    AdapterEntry* adapter = nullptr;
    DeviceEntry* device = nullptr;
    FormatConfig* config = nullptr;
};

// With both flags false every device type passes; with both true none does, as no device is HAL
// and REF at once.
bool admitted(const DeviceEntry& device, bool requireHAL, bool requireREF)
{
    return !(requireHAL && device.deviceType != D3DDEVTYPE_HAL) && !(requireREF && device.deviceType != D3DDEVTYPE_REF);
}

bool isHal(const FormatConfig& config) { return config.deviceType == D3DDEVTYPE_HAL; }

bool backBufferMatchesAdapter(const FormatConfig& config) { return config.backBufferFormat == config.adapterFormat; }

// Visits every configuration of the admitted device entries, adapter by adapter, until the
// visitor returns false. `enterAdapter` is told of each adapter before its configurations.
template <typename EnterAdapter, typename Visit>
void walkConfigs(const CDeviceCatalog& catalog, bool requireHAL, bool requireREF, EnterAdapter enterAdapter,
                 Visit visit)
{
    for (UINT a = 0; a < catalog.adapterCount(); ++a) {
        AdapterEntry* adapter = catalog.adapter(a);
        // Called even for an adapter with no admitted device, so the visitor can rely on
        // per-adapter state being current.
        enterAdapter(*adapter);
        for (std::uint32_t d = 0; d < adapter->devices.count(); ++d) {
            DeviceEntry* device = adapter->devices.pointer<DeviceEntry>(d);
            if (!admitted(*device, requireHAL, requireREF))
                continue;
            for (std::uint32_t c = 0; c < device->configs.count(); ++c)
                if (!visit(Candidate{adapter, device, device->configs.pointer<FormatConfig>(c)}))
                    return;
        }
    }
}

// The last mode of the adapter format whose width is 1024, scanned as the start mode is
// chosen; 1024 x 768 at refresh 0 and format 0 when the adapter has none.
D3DDISPLAYMODE fullscreenStartMode(const AdapterEntry& adapter, D3DFORMAT adapterFormat)
{
    D3DDISPLAYMODE chosen{fullscreenModeWidth, fullscreenModeHeight, 0, D3DFMT_UNKNOWN};
    for (std::uint32_t i = 0; i < adapter.displayModes.count(); ++i) {
        const auto& mode = adapter.displayModes.value<D3DDISPLAYMODE>(i);
        // chosen.Width stays 1024 throughout, because only modes of that width replace it.
        if (mode.Format != adapterFormat || mode.Width != chosen.Width)
            continue;
        // A mode equal in height and refresh rate to the one just chosen ends the scan. With 1024
        // x 768 listed at 60, 60 and 75 Hz, the second entry stops it and the result is 60 Hz;
        // with 60 and 75 Hz alone it is 75 Hz.
        const bool repeated = mode.Height == chosen.Height && mode.RefreshRate == chosen.RefreshRate;
        chosen = mode;
        if (repeated)
            break;
    }
    return chosen;
}

// The chosen configuration with its first depth-stencil format and multisample type.
void takeChoice(DeviceSettingsHalf& half, const Candidate& choice)
{
    half.adapter = choice.adapter;
    half.device = choice.device;
    half.config = choice.config;
    // Entry 0 of both lists is read without a check, so the choice must be non-null and its lists
    // filled. Display mode, vertex processing and present interval are left to the caller.
    half.depthStencilFormat = choice.config->depthStencilFormats.value<D3DFORMAT>(0);
    half.multiSampleType = choice.config->multiSampleTypes.value<D3DMULTISAMPLE_TYPE>(0);
    half.multiSampleQuality = 0;
}

} // namespace

HRESULT CD3DApplication::chooseStartSettings()
{
    // Fullscreen goes first so that a successful windowed pick leaves settings.windowed true, the
    // default when both are found. A failed pick does not touch the settings.
    const bool fullscreenFound = pickFullscreenSettings(false, false);
    const bool windowedFound = pickWindowedSettings(false, false);
    // startFullscreen is only a preference: without a fullscreen configuration the windowed one
    // stands.
    if (startFullscreen && fullscreenFound)
        settings.windowed = false;
    if (!windowedFound) {
        if (!fullscreenFound)
            return appErrNoCompatibleDevices;
        settings.windowed = false;
    }
    return S_OK;
}

bool CD3DApplication::pickWindowedSettings(bool requireHAL, bool requireREF)
{
    D3DDISPLAYMODE desktop{};
    // The desktop of adapter 0 is the measure for candidates of all adapters. It starts zeroed, so
    // its format is D3DFMT_UNKNOWN if the query leaves it unfilled.
    g_d3d->GetAdapterDisplayMode(0, &desktop);

    Candidate choice;
    walkConfigs(
        catalog, requireHAL, requireREF, [](const AdapterEntry&) {},
        [&](const Candidate& candidate) {
            const FormatConfig& config = *candidate.config;
            if (!config.windowed || config.adapterFormat != desktop.Format)
                return true;
            // The first match is taken whatever its type; after that only HAL candidates replace
            // it. On an X8R8G8B8 desktop, a REF entry gives way to a HAL one with an A8R8G8B8 back
            // buffer, and that to a HAL one with X8R8G8B8, where the walk stops.
            const bool replaces =
                !choice.config || (isHal(config) && (!isHal(*choice.config) || backBufferMatchesAdapter(config)));
            if (replaces)
                choice = candidate;
            return !(isHal(*choice.config) && backBufferMatchesAdapter(*choice.config));
        });
    if (!choice.config)
        return false;

    DeviceSettingsHalf& half = settings.windowedHalf;
    takeChoice(half, choice);
    half.displayMode = desktop;
    half.vertexProcessing = hardwareVertexProcessing;
    // A windowed configuration lists at least the default interval.
    half.presentInterval = choice.config->presentIntervals.value<UINT>(0);
    settings.windowed = true;
    return true;
}

bool CD3DApplication::pickFullscreenSettings(bool requireHAL, bool requireREF)
{
    D3DDISPLAYMODE desktop{};
    Candidate choice;
    // Captures desktop by reference, so the answer follows the adapter being walked.
    auto matchesDesktop = [&](const FormatConfig& config) { return config.adapterFormat == desktop.Format; };
    walkConfigs(
        catalog, requireHAL, requireREF,
        [&](const AdapterEntry& adapter) {
            // Zeroed first so that a failed query cannot leave the previous adapter's format in
            // place.
            desktop = D3DDISPLAYMODE{};
            g_d3d->GetAdapterDisplayMode(adapter.adapterOrdinal, &desktop);
        },
        [&](const Candidate& candidate) {
            const FormatConfig& config = *candidate.config;
            if (config.windowed)
                return true;
            // Like the windowed ranking, with the desktop format as a step in between. For an
            // X8R8G8B8 desktop, a HAL candidate in R5G6B5 loses to one in X8R8G8B8 with an
            // A8R8G8B8 back buffer, which loses to one with X8R8G8B8 for both.
            bool replaces = !choice.config;
            if (!replaces && isHal(config))
                replaces = !isHal(*choice.config) ||
                           (!matchesDesktop(*choice.config) && matchesDesktop(config)) ||
                           (matchesDesktop(config) && backBufferMatchesAdapter(config));
            if (replaces)
                choice = candidate;
            return !(isHal(*choice.config) && matchesDesktop(*choice.config) &&
                     backBufferMatchesAdapter(*choice.config));
        });
    if (!choice.config)
        return false;

    DeviceSettingsHalf& half = settings.fullscreenHalf;
    takeChoice(half, choice);
    // The mode is searched in the format of the chosen configuration, which need not be that of
    // the desktop.
    half.displayMode = fullscreenStartMode(*choice.adapter, choice.config->adapterFormat);
    half.vertexProcessing = choice.config->vertexProcessingKinds.value<VertexProcessingKind>(0);
    // Presents without waiting for vertical retrace, whatever intervals the configuration lists.
    half.presentInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    settings.windowed = false;
    return true;
}
