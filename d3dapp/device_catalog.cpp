/*
 * Lists what Direct3D 9 can do on this machine as a tree: adapters, their device types, and for
 * each of those the usable combinations of adapter format, back buffer format and windowed state.
 * build() walks down the tree, asks the runtime about each candidate and drops branches that end
 * up empty. An unsupported candidate is skipped, while a failed allocation or append ends the
 * build with its error. Records are held by unique_ptr until a list adopts them, and the
 * destructors delete them from the top down. The minimums and g_d3d must be set before build() is
 * called.
 */
#include "d3dapp/device_catalog.h"

#include "d3dapp/format_bits.h"
#include "d3dapp/framework_globals.h"

#include <algorithm>
#include <array>
#include <new>
#include <tuple>

namespace {

// Display modes are enumerated in this order, which also decides the order of the adapter formats
// tried for each device.
constexpr std::array allowedAdapterFormats{D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10};
constexpr std::array backBufferFormats{D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                       D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
// Devices are listed in this order, hardware before software and reference.
constexpr std::array deviceTypes{D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
constexpr std::array depthStencilFormats{D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                         D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
// The multisample types run from 0 (none) through 1 (nonmaskable) to 16 samples, so a plain
// counter covers them.
constexpr DWORD highestMultiSampleType = 16;
constexpr std::array presentIntervals{D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                      D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                                      D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};

// Width, then height, then format code, then refresh rate. Modes that compare equal are equal
// in every field, so the sort need not be stable (and allocates nothing).
bool displayModeLess(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    return std::tie(a.Width, a.Height, a.Format, a.RefreshRate) <
           std::tie(b.Width, b.Height, b.Format, b.RefreshRate);
}

// An empty array has no element 0 to point at, so null stands for both ends and the sort does
// nothing. The records must lie next to each other in memory, as they are sorted in place through
// a plain pointer.
void sortDisplayModes(GrowableArray& modes)
{
    auto* first = static_cast<D3DDISPLAYMODE*>(modes.count() > 0 ? modes.at(0) : nullptr);
    std::sort(first, first + modes.count(), displayModeLess);
}

// Deletes the records a pointer array holds.
template <typename Record>
void deleteRecords(const GrowableArray& list)
{
    // The array keeps its now dangling pointers, so this belongs in destructors, where the array
    // itself goes next.
    for (std::uint32_t i = 0; i < list.count(); ++i)
        delete list.pointer<Record>(i);
}

// Appends a record that the list then owns; the record is deleted when the append fails.
template <typename Record>
HRESULT adoptRecord(GrowableArray& list, std::unique_ptr<Record> record)
{
    const HRESULT result = list.append(record.get());
    if (SUCCEEDED(result))
        record.release();
    return result;
}

} // namespace

// The body runs before the members are destroyed, so the array can still be read here. Deleting an
// adapter in this way deletes its devices, and each device its configurations.
DeviceEntry::~DeviceEntry() { deleteRecords<FormatConfig>(configs); }

AdapterEntry::~AdapterEntry() { deleteRecords<DeviceEntry>(devices); }

CDeviceCatalog::~CDeviceCatalog()
{
    // The array is null when build() has not run or could not allocate it.
    if (adapters)
        deleteRecords<AdapterEntry>(*adapters);
}

// The first failure stops the walk. Adapters adopted up to then stay in the catalog and are
// deleted with it.
HRESULT CDeviceCatalog::build()
{
    adapters.reset(new (std::nothrow) GrowableArray(GrowableArray::pointers, 0));
    allowedFormats.reset(new (std::nothrow) GrowableArray(GrowableArray::values, sizeof(D3DFORMAT)));
    if (!adapters || !allowedFormats)
        return E_OUTOFMEMORY;
    if (const HRESULT result = addAllowedFormats(); FAILED(result))
        return result;

    // One scratch list serves all adapters; addAdapter empties it before each use.
    GrowableArray adapterFormats(GrowableArray::values, sizeof(D3DFORMAT));
    const UINT count = g_d3d->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < count; ++ordinal)
        if (const HRESULT result = addAdapter(*g_d3d, ordinal, adapterFormats); FAILED(result))
            return result;
    return S_OK;
}

HRESULT CDeviceCatalog::addAllowedFormats()
{
    for (D3DFORMAT format : allowedAdapterFormats)
        if (const HRESULT result = allowedFormats->append(&format); FAILED(result))
            return result;
    return S_OK;
}

HRESULT CDeviceCatalog::addAdapter(IDirect3D9& d3d, UINT ordinal, GrowableArray& adapterFormats)
{
    std::unique_ptr<AdapterEntry> adapter(new (std::nothrow) AdapterEntry);
    if (!adapter)
        return E_OUTOFMEMORY;
    adapter->adapterOrdinal = ordinal;
    d3d.GetAdapterIdentifier(ordinal, 0, &adapter->identifier);

    // Without this, formats of the previous adapter would be tested on this one.
    adapterFormats.clear();
    if (const HRESULT result = addDisplayModes(d3d, *adapter, adapterFormats); FAILED(result))
        return result;
    // Modes arrive grouped by format, so they need sorting to be ordered by size across formats.
    sortDisplayModes(adapter->displayModes);
    if (const HRESULT result = addDevices(d3d, *adapter, adapterFormats); FAILED(result))
        return result;
    // An adapter without a usable device is left out, and that is no error. Positions in the list
    // can then differ from adapter ordinals, so use the stored `adapterOrdinal` when calling
    // Direct3D.
    if (adapter->devices.count() == 0)
        return S_OK;
    return adoptRecord(*adapters, std::move(adapter));
}

// Gathers the modes that meet the minimums and, along the way, the distinct formats they use.
HRESULT CDeviceCatalog::addDisplayModes(IDirect3D9& d3d, AdapterEntry& adapter, GrowableArray& adapterFormats) const
{
    for (std::uint32_t f = 0; f < allowedFormats->count(); ++f) {
        const D3DFORMAT format = allowedFormats->value<D3DFORMAT>(f);
        const UINT modeCount = d3d.GetAdapterModeCount(adapter.adapterOrdinal, format);
        for (UINT index = 0; index < modeCount; ++index) {
            D3DDISPLAYMODE mode{};
            // A mode the runtime cannot return is skipped.
            if (FAILED(d3d.EnumAdapterModes(adapter.adapterOrdinal, format, index, &mode)))
                continue;
            if (mode.Width < minimumWidth || mode.Height < minimumHeight ||
                colorBitsOfFormat(mode.Format) < minimumColorBits)
                continue;
            if (const HRESULT result = adapter.displayModes.append(&mode); FAILED(result))
                return result;
            // Reached only for modes that passed the filter, so a format whose modes are all too
            // small is not tried on the devices. Thirty modes in one format add a single entry.
            if (!adapterFormats.hasEntry(&mode.Format))
                if (const HRESULT result = adapterFormats.append(&mode.Format); FAILED(result))
                    return result;
        }
    }
    return S_OK;
}

// Each device type is tested against the formats that addDisplayModes collected, so that call has
// to come first.
HRESULT CDeviceCatalog::addDevices(IDirect3D9& d3d, AdapterEntry& adapter, const GrowableArray& adapterFormats) const
{
    for (D3DDEVTYPE type : deviceTypes) {
        std::unique_ptr<DeviceEntry> device(new (std::nothrow) DeviceEntry);
        if (!device)
            return E_OUTOFMEMORY;
        device->adapterOrdinal = adapter.adapterOrdinal;
        device->deviceType = type;
        // Failing caps mean that this type is not available on the adapter; the unfinished record
        // is deleted and the next type tried.
        if (FAILED(d3d.GetDeviceCaps(adapter.adapterOrdinal, type, &device->caps)))
            continue;
        if (const HRESULT result = addFormatConfigs(d3d, *device, adapterFormats); FAILED(result))
            return result;
        // A device without a single usable configuration is dropped, which in turn can leave the
        // adapter empty for addAdapter to drop.
        if (device->configs.count() == 0)
            continue;
        if (const HRESULT result = adoptRecord(adapter.devices, std::move(device)); FAILED(result))
            return result;
    }
    return S_OK;
}

// Tries each adapter format with the six back buffer formats, full screen and windowed, so one
// adapter format gives at most 12 configurations.
HRESULT CDeviceCatalog::addFormatConfigs(IDirect3D9& d3d, DeviceEntry& device,
                                         const GrowableArray& adapterFormats) const
{
    for (std::uint32_t f = 0; f < adapterFormats.count(); ++f) {
        const D3DFORMAT adapterFormat = adapterFormats.value<D3DFORMAT>(f);
        for (D3DFORMAT backBufferFormat : backBufferFormats) {
            if (alphaBitsOfFormat(backBufferFormat) < minimumAlphaBits)
                continue;
            // The two states are separate configurations because the runtime can accept a format
            // pair in one and refuse it in the other.
            for (bool windowed : {false, true}) {
                if (FAILED(d3d.CheckDeviceType(device.adapterOrdinal, device.deviceType, adapterFormat,
                                               backBufferFormat, windowed)))
                    continue;
                std::unique_ptr<FormatConfig> config(new (std::nothrow) FormatConfig);
                if (!config)
                    return E_OUTOFMEMORY;
                config->adapterOrdinal = device.adapterOrdinal;
                config->deviceType = device.deviceType;
                config->adapterFormat = adapterFormat;
                config->backBufferFormat = backBufferFormat;
                config->windowed = windowed;
                const HRESULT filled = fillConfig(d3d, device, *config);
                if (FAILED(filled))
                    return filled;
                // S_FALSE is a success code that FAILED lets through, so it needs its own test. It
                // means that a required list stayed empty, and the configuration is deleted on
                // `continue`.
                if (filled == S_FALSE)
                    continue;
                if (const HRESULT result = adoptRecord(device.configs, std::move(config)); FAILED(result))
                    return result;
            }
        }
    }
    return S_OK;
}

// Fills the lists of one configuration and returns S_FALSE when it turns out unusable. Depth
// formats and multisample types come before the invalid pairs, which are found by crossing those
// two lists.
HRESULT CDeviceCatalog::fillConfig(IDirect3D9& d3d, const DeviceEntry& device, FormatConfig& config) const
{
    if (const HRESULT result = addDepthStencilFormats(d3d, config); FAILED(result))
        return result;
    if (config.depthStencilFormats.count() == 0)
        return S_FALSE;
    if (const HRESULT result = addMultiSampleTypes(d3d, config); FAILED(result))
        return result;
    if (config.multiSampleTypes.count() == 0)
        return S_FALSE;
    if (const HRESULT result = addInvalidPairs(d3d, config); FAILED(result))
        return result;
    if (const HRESULT result = addVertexProcessingKinds(device.caps, config); FAILED(result))
        return result;
    if (config.vertexProcessingKinds.count() == 0)
        return S_FALSE;
    // No check for an empty list is needed, since the default interval is added for every
    // configuration.
    return addPresentIntervals(device.caps, config);
}

HRESULT CDeviceCatalog::addDepthStencilFormats(IDirect3D9& d3d, FormatConfig& config) const
{
    for (D3DFORMAT format : depthStencilFormats) {
        // With the 24 depth and 8 stencil bits that CD3DApplication asks for, D24S8 is the one
        // format of the table that passes: D32 has no stencil and D24X4S4 only 4 bits of it.
        if (depthBitsOfFormat(format) < minimumDepthBits || stencilBitsOfFormat(format) < minimumStencilBits)
            continue;
        // Two questions are asked: whether the format works as a depth surface under this adapter
        // format, and whether it can be paired with this back buffer format.
        if (FAILED(d3d.CheckDeviceFormat(config.adapterOrdinal, config.deviceType, config.adapterFormat,
                                         D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format)) ||
            FAILED(d3d.CheckDepthStencilMatch(config.adapterOrdinal, config.deviceType, config.adapterFormat,
                                              config.backBufferFormat, format)))
            continue;
        if (const HRESULT result = config.depthStencilFormats.append(&format); FAILED(result))
            return result;
    }
    return S_OK;
}

// Fills two parallel lists: entry i of the qualities belongs to entry i of the types. Append to
// both or neither, or later lookups by index go wrong.
HRESULT CDeviceCatalog::addMultiSampleTypes(IDirect3D9& d3d, FormatConfig& config)
{
    for (DWORD number = 0; number <= highestMultiSampleType; ++number) {
        const auto type = static_cast<D3DMULTISAMPLE_TYPE>(number);
        // Receives the number of quality levels; the levels usable with this type run from 0 to
        // one less.
        DWORD qualities = 0;
        if (FAILED(d3d.CheckDeviceMultiSampleType(config.adapterOrdinal, config.deviceType, config.backBufferFormat,
                                                  config.windowed, type, &qualities)))
            continue;
        if (const HRESULT result = config.multiSampleTypes.append(&type); FAILED(result))
            return result;
        if (const HRESULT result = config.multiSampleQualities.append(&qualities); FAILED(result))
            return result;
    }
    return S_OK;
}

// Multisample support was tested for the back buffer format only, and a depth buffer must use the
// same type. Each pair the depth format refuses is recorded here; with one depth format and three
// types that takes three checks.
HRESULT CDeviceCatalog::addInvalidPairs(IDirect3D9& d3d, FormatConfig& config)
{
    for (std::uint32_t d = 0; d < config.depthStencilFormats.count(); ++d) {
        for (std::uint32_t m = 0; m < config.multiSampleTypes.count(); ++m) {
            const DepthStencilMultiSampleConflict pair{config.depthStencilFormats.value<D3DFORMAT>(d),
                                                       config.multiSampleTypes.value<D3DMULTISAMPLE_TYPE>(m)};
            // The quality count is not needed here, only whether the pair works, so null is passed
            // for it.
            if (SUCCEEDED(d3d.CheckDeviceMultiSampleType(config.adapterOrdinal, config.deviceType,
                                                         pair.depthStencilFormat, config.windowed,
                                                         pair.multiSampleType, nullptr)))
                continue;
            if (const HRESULT result = config.invalidPairs.append(&pair); FAILED(result))
                return result;
        }
    }
    return S_OK;
}

// Lists the kinds from most to least hardware use. A device with both capability bits gets three
// entries, one with hardware transform alone gets two, and one without it only software. Keep
// `kinds` large enough for the longest case.
HRESULT CDeviceCatalog::addVertexProcessingKinds(const D3DCAPS9& caps, FormatConfig& config)
{
    VertexProcessingKind kinds[3];
    int count = 0;
    if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        // The pure device bit counts only together with hardware transform and lighting, hence the
        // nesting.
        if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
            kinds[count++] = pureHardwareVertexProcessing;
        kinds[count++] = hardwareVertexProcessing;
    }
    kinds[count++] = softwareVertexProcessing;
    for (int i = 0; i < count; ++i)
        if (const HRESULT result = config.vertexProcessingKinds.append(&kinds[i]); FAILED(result))
            return result;
    return S_OK;
}

HRESULT CDeviceCatalog::addPresentIntervals(const D3DCAPS9& caps, FormatConfig& config)
{
    for (UINT interval : presentIntervals) {
        // Intervals of two or more refreshes are offered for full-screen configurations only.
        const bool fullScreenOnly = interval == D3DPRESENT_INTERVAL_TWO || interval == D3DPRESENT_INTERVAL_THREE ||
                                    interval == D3DPRESENT_INTERVAL_FOUR;
        if (config.windowed && fullScreenOnly)
            continue;
        // D3DPRESENT_INTERVAL_DEFAULT is zero, so the bit test would reject it on every device; it
        // is let through without asking the caps.
        if (interval != D3DPRESENT_INTERVAL_DEFAULT && (caps.PresentationIntervals & interval) == 0)
            continue;
        if (const HRESULT result = config.presentIntervals.append(&interval); FAILED(result))
            return result;
    }
    return S_OK;
}
