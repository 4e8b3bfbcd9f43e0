/*
 * Builds adapter descriptions from the X server through the RandR extension. One pixel format is
 * derived from the screen's depth, the outputs are ordered with the primary first, and each output
 * that is connected and driven becomes an adapter with its modes and one HAL device type. A
 * missing display, extension or format ends the work early with an empty list. The server's
 * structures are held by owners that free them on every return path.
 */
#include "platform/d3d9/adapters/display_adapters.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace d3d9rt {
namespace {

// The deleters in this group let unique_ptr release Xlib and RandR memory with the matching
// function; unique_ptr does not call them for null.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ResourcesFree {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct OutputFree {
    void operator()(XRROutputInfo* output) const { XRRFreeOutputInfo(output); }
};
struct CrtcFree {
    void operator()(XRRCrtcInfo* crtc) const { XRRFreeCrtcInfo(crtc); }
};

D3DFORMAT formatOfDepth(int depth)
{
    // Depth counts the used bits of a pixel, so 24 and 32 both map to the format with 8 bits per
    // color.
    switch (depth) {
    case 24:
    case 32:
        return D3DFMT_X8R8G8B8;
    case 30:
        return D3DFMT_A2R10G10B10;
    case 16:
        return D3DFMT_R5G6B5;
    case 15:
        return D3DFMT_X1R5G5B5;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// The vertical refresh in Hz; 0 when the server gives no timing (as a virtual server does).
UINT refreshRate(const XRRModeInfo& mode)
{
    // Double scan draws each line twice and so halves the rate, while interlace sends half the
    // lines per field and doubles it.
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2;
    // Checked before the division, since any of these being 0 leaves the rate undefined.
    if (mode.dotClock == 0 || mode.hTotal == 0 || lines == 0)
        return 0;
    // A clock of 148500000 with totals of 2200 by 1125 gives 60. Rounding also turns 59.94 into
    // 60.
    return static_cast<UINT>(std::lround(static_cast<double>(mode.dotClock) / (mode.hTotal * lines)));
}

const XRRModeInfo* findMode(const XRRScreenResources& resources, RRMode id)
{
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id)
            return &resources.modes[i];
    }
    // Also the result for the id None, which a CRTC without a mode reports.
    return nullptr;
}

bool sameMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate && a.Format == b.Format;
}

D3DDISPLAYMODE displayMode(const XRRModeInfo& mode, D3DFORMAT format)
{
    return {mode.width, mode.height, refreshRate(mode), format};
}

// The adapter of one output, or nothing when the output is not part of the desktop.
std::optional<AdapterDescription> outputAdapter(Display* display, XRRScreenResources& resources, RROutput id,
                                                D3DFORMAT format, UINT ordinal)
{
    std::unique_ptr<XRROutputInfo, OutputFree> output(XRRGetOutputInfo(display, &resources, id));
    // A connected output without a CRTC shows nothing, so it gets no adapter.
    if (!output || output->connection != RR_Connected || output->crtc == None)
        return std::nullopt;
    std::unique_ptr<XRRCrtcInfo, CrtcFree> crtc(XRRGetCrtcInfo(display, &resources, output->crtc));
    const XRRModeInfo* current = crtc ? findMode(resources, crtc->mode) : nullptr;
    if (current == nullptr)
        return std::nullopt;

    AdapterDescription adapter;
    adapter.description = std::string("Software Direct3D 9 adapter on ") + output->name;
    adapter.driver = "zorvan_d3d9";
    adapter.desktop = displayMode(*current, format);
    for (int i = 0; i < output->nmode; ++i) {
        const XRRModeInfo* info = findMode(resources, output->modes[i]);
        if (info == nullptr)
            continue;
        const D3DDISPLAYMODE mode = displayMode(*info, format);
        // Modes that differ only in timing details can become equal once the rate is rounded, as
        // 59.94 and 60 do; the first one is kept.
        if (std::none_of(adapter.modes.begin(), adapter.modes.end(),
                         [&](const D3DDISPLAYMODE& known) { return sameMode(known, mode); }))
            adapter.modes.push_back(mode);
    }
    // The ordinal passed on is the position this adapter will take in the result.
    adapter.devices.push_back(defaultDeviceType(D3DDEVTYPE_HAL, ordinal));
    return adapter;
}

} // namespace

std::vector<AdapterDescription> displayAdapters()
{
    std::vector<AdapterDescription> adapters;
    // Declared before the resources, so it is destroyed after them and the connection closes last.
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return adapters;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // RandR 1.3 brought the current-resources and primary-output calls used below, so a 1.2 server
    // yields no adapters.
    if (!XRRQueryExtension(display.get(), &eventBase, &errorBase) ||
        !XRRQueryVersion(display.get(), &major, &minor) || (major == 1 && minor < 3))
        return adapters;
    const D3DFORMAT format = formatOfDepth(DefaultDepth(display.get(), DefaultScreen(display.get())));
    if (format == D3DFMT_UNKNOWN)
        return adapters;

    const Window root = DefaultRootWindow(display.get());
    std::unique_ptr<XRRScreenResources, ResourcesFree> resources(XRRGetScreenResourcesCurrent(display.get(), root));
    if (!resources)
        return adapters;
    // The primary output is the default adapter, as the primary monitor is on Windows.
    std::vector<RROutput> outputs(resources->outputs, resources->outputs + resources->noutput);
    const RROutput primary = XRRGetOutputPrimary(display.get(), root);
    // Outputs 65, 66, 67 with primary 66 become 66, 65, 67. Without a primary no id matches and
    // the server's order stays.
    std::stable_partition(outputs.begin(), outputs.end(), [primary](RROutput id) { return id == primary; });
    for (RROutput id : outputs) {
        // Using the current size as ordinal keeps the numbers free of gaps when an output is
        // skipped.
        std::optional<AdapterDescription> adapter =
            outputAdapter(display.get(), *resources, id, format, static_cast<UINT>(adapters.size()));
        if (adapter)
            adapters.push_back(std::move(*adapter));
    }
    return adapters;
}

} // namespace d3d9rt
