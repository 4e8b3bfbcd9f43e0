// The device catalog over sample runtimes.

#include "d3dapp/device_catalog.h"
#include "d3dapp/framework_globals.h"
#include "platform/alloc/velmet_test.h"
#include "tests/d3dapp/framework_fixture.h"

#include <optional>
#include <vector>

using namespace framework_testing;

// Found by the standard algorithms through the type's own namespace.
static bool operator==(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate && a.Format == b.Format;
}

namespace {

// A runtime from a description in g_d3d, and a catalog with the application's minimums.
class DeviceCatalogTest : public testing::Test {
protected:
    void useRuntime(const std::string& path)
    {
        // The description has to be in place before the runtime is created, since it decides which
        // adapters the runtime reports.
        adapters_.emplace(path);
        g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(g_d3d, nullptr);
    }
    // Must be called before build to have an effect. Tests that leave it out run with the
    // catalog's own limits, under which modes as small as 640 x 480 are kept.
    void useApplicationMinimums()
    {
        catalog.minimumWidth = 1024;
        catalog.minimumHeight = 768;
        catalog.minimumDepthBits = 24;
        catalog.minimumStencilBits = 8;
    }
    void TearDown() override
    {
        // TearDown also runs after a failed creation, hence the null check. The global is cleared
        // so that the next test does not find a released pointer.
        if (g_d3d)
            g_d3d->Release();
        g_d3d = nullptr;
    }

    std::vector<D3DDISPLAYMODE> modesOf(const AdapterEntry& adapter) const
    {
        std::vector<D3DDISPLAYMODE> modes;
        for (std::uint32_t i = 0; i < adapter.displayModes.count(); ++i)
            modes.push_back(adapter.displayModes.value<D3DDISPLAYMODE>(i));
        return modes;
    }
    // Configurations are held as pointers, unlike the display modes, so they are read with pointer
    // and not value. They stay the catalog's and are valid only as long as it lives.
    std::vector<FormatConfig*> configsOf(const DeviceEntry& device) const
    {
        std::vector<FormatConfig*> configs;
        for (std::uint32_t i = 0; i < device.configs.count(); ++i)
            configs.push_back(device.configs.pointer<FormatConfig>(i));
        return configs;
    }
    // The list does not know its element type, so T must be the type it was filled with.
    template <typename T>
    static std::vector<T> entries(const GrowableArray& list)
    {
        std::vector<T> values;
        for (std::uint32_t i = 0; i < list.count(); ++i)
            values.push_back(list.value<T>(i));
        return values;
    }

    CDeviceCatalog catalog;

private:
    // Optional because each test picks its description in its body; the choice then holds until
    // the fixture is destroyed.
    std::optional<ScopedAdapters> adapters_;
};

TEST_F(DeviceCatalogTest, ApplicationMinimumsLeaveOneBackBufferAndOneDepthFormat)
{
    useRuntime(runtimeSample("modern_desktop.d3d9"));
    // 24 depth bits with 8 stencil bits leave only D3DFMT_D24S8 of the depth formats: D3DFMT_D16
    // is too shallow, and D3DFMT_D24X8 has no stencil.
    useApplicationMinimums();
    ASSERT_EQ(catalog.build(), S_OK);

    ASSERT_EQ(catalog.adapterCount(), 1u);
    const AdapterEntry& adapter = *catalog.adapter(0);
    EXPECT_STREQ(adapter.identifier.Description, "Zorvan Test Graphics 9800");
    for (const D3DDISPLAYMODE& mode : modesOf(adapter)) {
        EXPECT_GE(mode.Width, 1024u);
        EXPECT_GE(mode.Height, 768u);
    }
    ASSERT_EQ(adapter.devices.count(), 1u);
    const DeviceEntry& device = *adapter.devices.pointer<DeviceEntry>(0);
    EXPECT_EQ(device.deviceType, D3DDEVTYPE_HAL);
    for (const FormatConfig* config : configsOf(device)) {
        EXPECT_EQ(config->backBufferFormat, D3DFMT_A8R8G8B8);
        EXPECT_EQ(entries<D3DFORMAT>(config->depthStencilFormats), std::vector{D3DFMT_D24S8});
    }
}

TEST_F(DeviceCatalogTest, DisplayModesSortByWidthFirstAndKeepRepeats)
{
    useRuntime(frameworkSample("mode_order.d3d9"));
    ASSERT_EQ(catalog.build(), S_OK);
    ASSERT_EQ(catalog.adapterCount(), 1u);
    // 800 x 1024 has 819,200 pixels and 1024 x 768 has 786,432, so sorting by area would swap
    // them; width decides. The two 640 x 480 modes differ only in format, and the last mode is
    // listed twice because repeats are kept.
    const std::vector<D3DDISPLAYMODE> expected{
        {640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5},  {800, 1024, 60, D3DFMT_X8R8G8B8},
        {1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8}};
    EXPECT_EQ(modesOf(*catalog.adapter(0)), expected);
}

TEST_F(DeviceCatalogTest, AdapterWithoutLargeEnoughModesIsDropped)
{
    useRuntime(runtimeSample("small_modes.d3d9"));
    useApplicationMinimums();
    // Losing every adapter is no error for build. A caller has to look at adapterCount to notice
    // an empty catalog.
    EXPECT_EQ(catalog.build(), S_OK);
    EXPECT_EQ(catalog.adapterCount(), 0u);
}

TEST_F(DeviceCatalogTest, VertexProcessingFollowsTheCaps)
{
    // Adapter 0 lacks hardware transform and lighting; the default caps have it, pure included.
    useRuntime(runtimeSample("two_adapters.d3d9"));
    useApplicationMinimums();
    ASSERT_EQ(catalog.build(), S_OK);
    ASSERT_EQ(catalog.adapterCount(), 2u);
    // The loop looks at adapter 0 alone. Comparing the whole list shows that no hardware kind was
    // added beside the software one.
    for (const FormatConfig* config : configsOf(*catalog.adapter(0)->devices.pointer<DeviceEntry>(0)))
        EXPECT_EQ(entries<VertexProcessingKind>(config->vertexProcessingKinds),
                  std::vector{softwareVertexProcessing});
}

TEST_F(DeviceCatalogTest, WindowedConfigurationsNeverListTheSlowIntervals)
{
    useRuntime(runtimeSample("modern_desktop.d3d9"));
    useApplicationMinimums();
    ASSERT_EQ(catalog.build(), S_OK);
    // The loop would also pass if one kind of configuration were missing; the two flags prove that
    // both branches ran.
    bool sawWindowed = false;
    bool sawFullscreen = false;
    for (const FormatConfig* config : configsOf(*catalog.adapter(0)->devices.pointer<DeviceEntry>(0))) {
        const auto intervals = entries<UINT>(config->presentIntervals);
        if (config->windowed) {
            sawWindowed = true;
            // The order counts here, since the lists are compared element by element.
            EXPECT_EQ(intervals, (std::vector<UINT>{D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                                    D3DPRESENT_INTERVAL_ONE}));
        } else {
            sawFullscreen = true;
            // Six are the three windowed intervals plus D3DPRESENT_INTERVAL_TWO, THREE and FOUR.
            EXPECT_EQ(intervals.size(), 6u);
        }
    }
    EXPECT_TRUE(sawWindowed);
    EXPECT_TRUE(sawFullscreen);
}

TEST_F(DeviceCatalogTest, MultisampleTypesCarryTheirQualitiesAndConflicts)
{
    useRuntime(runtimeSample("modern_desktop.d3d9"));
    useApplicationMinimums();
    ASSERT_EQ(catalog.build(), S_OK);
    const FormatConfig& config = *configsOf(*catalog.adapter(0)->devices.pointer<DeviceEntry>(0)).front();
    const auto types = entries<D3DMULTISAMPLE_TYPE>(config.multiSampleTypes);
    // The two lists run in parallel: the quality at index i belongs to the type at index i, so
    // their lengths must agree.
    ASSERT_EQ(types.size(), config.multiSampleQualities.count());
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), D3DMULTISAMPLE_NONE);
    // A conflict may only name a real multisample type, so that a depth format always remains
    // usable without multisampling. An empty list passes.
    for (std::uint32_t i = 0; i < config.invalidPairs.count(); ++i)
        EXPECT_NE(config.invalidPairs.value<DepthStencilMultiSampleConflict>(i).multiSampleType,
                  D3DMULTISAMPLE_NONE);
}

// Every allocation of the build, made to fail in turn, gives E_OUTOFMEMORY; what was built by
// then is freed with the catalog (the sanitizer's leak check sees the rest).
TEST_F(DeviceCatalogTest, EachFailedAllocationGivesOutOfMemory)
{
    useRuntime(runtimeSample("two_adapters.d3d9"));
    // With successes = 0 the first allocation fails, with 1 the second, and so on, until a build
    // finishes without reaching the failing one.
    for (long successes = 0;; ++successes) {
        CDeviceCatalog failing;
        // Declared after the catalog and so destroyed before it: the catalog is freed once
        // allocations work normally again.
        velmet_test::ScopedAllocationFailure failure(successes);
        const HRESULT result = failing.build();
        if (velmet_test::failedAllocations() == 0) {
            EXPECT_EQ(result, S_OK);
            // Guards against a build that hardly allocates, which would end the loop before it had
            // tested anything.
            EXPECT_GT(successes, 4);
            break;
        }
        EXPECT_EQ(result, E_OUTOFMEMORY) << "allocation " << successes;
    }
}

} // namespace
