/*
 * Checks the IDirect3D9 object that Direct3DCreate9 builds from a text description of a machine. A
 * test names a sample description, gets a runtime for it through the fixture and compares the
 * answers of the query methods with the values expected for that sample. Enumeration and the
 * format checks are driven by tables: a parameter struct carries the sample and the expected
 * results, and one test body runs for all the rows. The expected numbers belong to the sample
 * files, so a changed sample needs a matching change here.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace d3d9_testing;

TEST(Direct3DCreate9, GivesNullWhenNoRuntimeCanStart)
{
    EXPECT_EQ(sampleRuntime("no_runtime.d3d9"), nullptr);
    EXPECT_EQ(runtimeFrom(samplePath("no_such_file.d3d9")), nullptr);

    const std::string malformed = testing::TempDir() + "malformed.d3d9";
    std::FILE* file = std::fopen(malformed.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The word huge stands where the mode line needs its size, so the file exists and can be
    // opened but its content is no usable description.
    std::fputs("adapter\nmode X8R8G8B8 huge 60\n", file);
    std::fclose(file);
    EXPECT_EQ(runtimeFrom(malformed), nullptr);

    // The variable names a description that starts a runtime in other tests, so the null comes
    // from the version argument: 31 is not D3D_SDK_VERSION, which is 32 in Direct3D 9.
    setenv(d3d9_test::adapterDescriptionVariable(), samplePath("modern_desktop.d3d9").c_str(), 1);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

// One row of the enumeration table. Rows are brace-initialised by position, so the field order
// must match them, with the desktop given as width, height, refresh rate and format. The mode
// counts and the desktop are those of adapter 0.
struct SampleMachine {
    std::string sample;
    UINT adapters;
    UINT x8r8g8b8Modes;
    UINT r5g6b5Modes;
    D3DDISPLAYMODE desktop;
};

// GoogleTest finds this overload through the namespace of the argument type, so it has to stay
// beside the struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const SampleMachine& machine, std::ostream* out)
{
    *out << machine.sample;
}

class RuntimeEnumeration : public testing::TestWithParam<SampleMachine> {};

TEST_P(RuntimeEnumeration, ListsTheDescribedAdaptersAndModes)
{
    const SampleMachine& machine = GetParam();
    Ref<IDirect3D9> d3d = sampleRuntime(machine.sample);
    ASSERT_NE(d3d, nullptr);
    ASSERT_EQ(d3d->GetAdapterCount(), machine.adapters);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), machine.x8r8g8b8Modes);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), machine.r5g6b5Modes);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u); // not a display format
    // Valid adapter numbers end at adapters - 1, so the count itself is the first one out of
    // range: 1 for modern_desktop, 2 for two_adapters. The method returns a count and has no way
    // to give an error code, hence 0.
    EXPECT_EQ(d3d->GetAdapterModeCount(machine.adapters, D3DFMT_X8R8G8B8), 0u);

    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    // D3DDISPLAYMODE is four 32-bit members without padding, so comparing the bytes compares
    // width, height, refresh rate and format at once.
    EXPECT_EQ(std::memcmp(&desktop, &machine.desktop, sizeof desktop), 0);
    EXPECT_EQ(d3d->GetAdapterDisplayMode(machine.adapters, &desktop), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterDisplayMode(0, nullptr), D3DERR_INVALIDCALL);
}

// The desktop format does not limit the formats that have modes: desktop_16bit has an R5G6B5
// desktop and still lists five X8R8G8B8 modes. Three rows expect no R5G6B5 modes, which covers a
// display format without modes.
INSTANTIATE_TEST_SUITE_P(
    Samples, RuntimeEnumeration,
    testing::Values(SampleMachine{"modern_desktop.d3d9", 1, 11, 3, {1920, 1080, 60, D3DFMT_X8R8G8B8}},
                    SampleMachine{"desktop_16bit.d3d9", 1, 5, 3, {1024, 768, 60, D3DFMT_R5G6B5}},
                    SampleMachine{"small_modes.d3d9", 1, 5, 0, {800, 600, 60, D3DFMT_X8R8G8B8}},
                    SampleMachine{"reference_device.d3d9", 1, 2, 0, {1280, 1024, 60, D3DFMT_X8R8G8B8}},
                    SampleMachine{"two_adapters.d3d9", 2, 2, 0, {1280, 1024, 60, D3DFMT_X8R8G8B8}}),
    [](const testing::TestParamInfo<SampleMachine>& info) {
        // Parameter names may hold just letters, digits and underscores, so the name is cut at the
        // first dot: modern_desktop.d3d9 becomes modern_desktop. The part before the dot has to be
        // unique among the rows.
        return info.param.sample.substr(0, info.param.sample.find('.'));
    });

TEST(RuntimeModes, AreEnumeratedPerFormatInTheDescribedOrder)
{
    Ref<IDirect3D9> d3d = sampleRuntime("modern_desktop.d3d9");
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE mode{};
    // The index starts at 0 and counts within the requested format, so 6 is the seventh of the
    // eleven X8R8G8B8 modes, and 2 below is the last of the three R5G6B5 modes.
    ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 6, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1024u);
    EXPECT_EQ(mode.Height, 768u);
    EXPECT_EQ(mode.RefreshRate, 85u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_R5G6B5, 2, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1024u);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);

    // Index 3 is the first past the three R5G6B5 modes, although X8R8G8B8 has a mode there. The
    // next two calls each break one other argument: the adapter number, then the output pointer.
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_R5G6B5, 3, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->EnumAdapterModes(1, D3DFMT_X8R8G8B8, 0, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, nullptr), D3DERR_INVALIDCALL);
}

TEST(RuntimeIdentifier, CarriesTheDescribedTexts)
{
    Ref<IDirect3D9> d3d = sampleRuntime("two_adapters.d3d9");
    ASSERT_NE(d3d, nullptr);
    D3DADAPTER_IDENTIFIER9 identifier{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3D_OK);
    EXPECT_STREQ(identifier.Description, "Zorvan Test Graphics 2000 PerfHUD");
    // Adapter numbers start at 0 but display names at 1, so adapter 1 is DISPLAY2.
    EXPECT_STREQ(identifier.DeviceName, "\\\\.\\DISPLAY2");

    Ref<IDirect3D9> modern = sampleRuntime("modern_desktop.d3d9");
    // The structure still holds the texts of the first call. The description expected now is a
    // different one, so leftovers cannot pass.
    ASSERT_EQ(modern->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    EXPECT_STREQ(identifier.Description, "Zorvan Test Graphics 9800");
    EXPECT_STREQ(identifier.Driver, "zorvan9800.dll");
    EXPECT_EQ(identifier.VendorId, 0x10DEu);
    EXPECT_EQ(identifier.DeviceId, 0x0612u);

    // Adapters 0 and 1 exist, so 2 is out of range. The other two calls use adapter 0, which
    // leaves the flag value 0x1 and the null pointer as the reasons for refusal.
    EXPECT_EQ(d3d->GetAdapterIdentifier(2, 0, &identifier), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterIdentifier(0, 0x1, &identifier), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterIdentifier(0, 0, nullptr), D3DERR_INVALIDCALL);
}

// One row of the check table: the sample to start, the call to make on its runtime and the result
// expected. Holding the call as a function lets one test body cover four methods with different
// arguments.
struct CheckCase {
    std::string name;
    std::string sample;
    std::function<HRESULT(IDirect3D9&)> check;
    HRESULT expected;
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class RuntimeChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(RuntimeChecks, AnswerAsTheDescriptionSays)
{
    Ref<IDirect3D9> d3d = sampleRuntime(GetParam().sample);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(GetParam().check(*d3d), GetParam().expected);
}

// The lambda runs after this function has returned, so it copies the arguments it uses; captured
// references would dangle. The adapter comes last with a default because UnknownAdapter is the one
// row that needs another.
CheckCase deviceType(std::string name, std::string sample, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                     D3DFORMAT backBuffer, BOOL windowed, HRESULT expected, UINT adapter = 0)
{
    return {std::move(name), std::move(sample),
            [=](IDirect3D9& d3d) { return d3d.CheckDeviceType(adapter, type, adapterFormat, backBuffer, windowed); },
            expected};
}

// Adapter 0, the HAL device and an X8R8G8B8 display stay fixed, so a row differs from its
// neighbours in usage, resource type and format alone.
CheckCase deviceFormat(std::string name, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format, HRESULT expected)
{
    return {std::move(name), "modern_desktop.d3d9",
            [=](IDirect3D9& d3d) {
                return d3d.CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, usage, type, format);
            },
            expected};
}

// Either format can cause the refusal: the rows expect D3DERR_NOTAVAILABLE once for the depth
// format D15S1 and once for DXT1 as render target.
CheckCase depthMatch(std::string name, D3DFORMAT renderTarget, D3DFORMAT depth, HRESULT expected)
{
    return {std::move(name), "modern_desktop.d3d9",
            [=](IDirect3D9& d3d) {
                return d3d.CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, renderTarget, depth);
            },
            expected};
}

// The type is a DWORD so that a row can pass 17, one above the highest enumerator,
// D3DMULTISAMPLE_16_SAMPLES. The quality pointer is null here; a separate test below reads the
// levels.
CheckCase multiSample(std::string name, std::string sample, D3DFORMAT format, DWORD type, HRESULT expected)
{
    return {std::move(name), std::move(sample),
            [=](IDirect3D9& d3d) {
                return d3d.CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, format, TRUE,
                                                      static_cast<D3DMULTISAMPLE_TYPE>(type), nullptr);
            },
            expected};
}

const std::string modern = "modern_desktop.d3d9";
const std::string sixteenBit = "desktop_16bit.d3d9";
// MAKEFOURCC puts the first character in the lowest byte, which makes this 0x54534E49. It is not a
// real surface format; casting it to D3DFORMAT lets CheckDeviceFormat be asked about a feature.
const DWORD inst = MAKEFOURCC('I', 'N', 'S', 'T');

// A windowed device needs the desktop's format, a full-screen one needs modes of the adapter
// format. So R5G6B5 on modern_desktop passes full screen, where three modes exist, and fails
// windowed over the X8R8G8B8 desktop. Refusals come in two kinds: D3DERR_NOTAVAILABLE for a valid
// question the machine answers with no, and D3DERR_INVALIDCALL for a bad argument such as adapter
// 1 of one or multisample type 17. Several rows come in pairs that change one argument, like type
// 4 with D16 and with D24S8.
INSTANTIATE_TEST_SUITE_P(
    Samples, RuntimeChecks,
    testing::Values(
        deviceType("WindowedOnTheDesktopFormat", modern, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE, D3D_OK),
        deviceType("WindowedTakesTheDesktopFormatForUnknown", modern, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN,
                   TRUE, D3D_OK),
        deviceType("FullScreenWithModesOfTheFormat", modern, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE,
                   D3D_OK),
        deviceType("WindowedOffTheDesktopFormat", modern, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE,
                   D3DERR_NOTAVAILABLE),
        deviceType("BackBufferThatDoesNotFitTheDisplay", modern, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8,
                   FALSE, D3DERR_NOTAVAILABLE),
        deviceType("FullScreenWithoutModesOfTheFormat", modern, D3DDEVTYPE_HAL, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5,
                   FALSE, D3DERR_NOTAVAILABLE),
        deviceType("AdapterFormatThatIsNoDisplayFormat", modern, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8,
                   FALSE, D3DERR_NOTAVAILABLE),
        deviceType("ReferenceDeviceNotInstalled", modern, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE,
                   D3DERR_NOTAVAILABLE),
        deviceType("UnknownAdapter", modern, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE,
                   D3DERR_INVALIDCALL, 1),
        deviceType("SixteenBitDesktopHasNo32BitWindow", sixteenBit, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8,
                   TRUE, D3DERR_NOTAVAILABLE),
        deviceType("SixteenBitDesktopRendersFullScreenIn32Bit", sixteenBit, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                   D3DFMT_A8R8G8B8, FALSE, D3D_OK),
        deviceType("ReferenceDeviceWhereInstalled", "reference_device.d3d9", D3DDEVTYPE_REF, D3DFMT_X8R8G8B8,
                   D3DFMT_A8R8G8B8, TRUE, D3D_OK),
        deviceFormat("DepthFormatOfTheDevice", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK),
        deviceFormat("DepthFormatNotOffered", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, D3DERR_NOTAVAILABLE),
        deviceFormat("DepthTextureNotOffered", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, D3DFMT_D16,
                     D3DERR_NOTAVAILABLE),
        deviceFormat("DepthTextureOffered", D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, D3DFMT_D24S8, D3D_OK),
        deviceFormat("TextureFormat", 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, D3D_OK),
        deviceFormat("InstancingFourccNotOffered", 0, D3DRTYPE_SURFACE, static_cast<D3DFORMAT>(inst),
                     D3DERR_NOTAVAILABLE),
        deviceFormat("RenderTargetTexture", D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R32F, D3D_OK),
        deviceFormat("RenderTargetNotOffered", D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_DXT1,
                     D3DERR_NOTAVAILABLE),
        deviceFormat("VertexData", 0, D3DRTYPE_VERTEXBUFFER, D3DFMT_VERTEXDATA, D3D_OK),
        depthMatch("DepthMatch", D3DFMT_A8R8G8B8, D3DFMT_D24S8, D3D_OK),
        depthMatch("DepthMatchWithAFormatNotOffered", D3DFMT_A8R8G8B8, D3DFMT_D15S1, D3DERR_NOTAVAILABLE),
        depthMatch("DepthMatchWithNoRenderTarget", D3DFMT_DXT1, D3DFMT_D24S8, D3DERR_NOTAVAILABLE),
        multiSample("NoMultisamplingAlways", sixteenBit, D3DFMT_A8R8G8B8, 0, D3D_OK),
        multiSample("MultisampleTypeNotOffered", sixteenBit, D3DFMT_A8R8G8B8, 2, D3DERR_NOTAVAILABLE),
        multiSample("MultisampleTypeOffered", modern, D3DFMT_A8R8G8B8, 2, D3D_OK),
        multiSample("MultisampleTypeOfAnotherDepthFormat", modern, D3DFMT_D16, 4, D3DERR_NOTAVAILABLE),
        multiSample("MultisampleTypeOfThatDepthFormat", modern, D3DFMT_D24S8, 4, D3D_OK),
        multiSample("MultisampleTypeBeyond16", modern, D3DFMT_A8R8G8B8, 17, D3DERR_INVALIDCALL)),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(RuntimeChecks, MultisampleTypesReportTheirQualityLevels)
{
    Ref<IDirect3D9> d3d = sampleRuntime("modern_desktop.d3d9");
    ASSERT_NE(d3d, nullptr);
    // Pairs of multisample type and number of quality levels. Usable qualities run from 0 to the
    // number minus one, so type 1 with 4 levels takes 0 to 3, and type 0, no multisampling, has a
    // single level.
    const std::pair<DWORD, DWORD> expected[] = {{0, 1}, {1, 4}, {2, 1}, {4, 2}};
    for (const auto& [type, levels] : expected) {
        // No pair expects 0, so a call that succeeds without writing the number fails the
        // comparison.
        DWORD quality = 0;
        EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, FALSE,
                                                  static_cast<D3DMULTISAMPLE_TYPE>(type), &quality),
                  D3D_OK);
        EXPECT_EQ(quality, levels) << "type " << type;
    }
}

TEST(RuntimeCaps, AreTheDescribedOnesPerDeviceType)
{
    Ref<IDirect3D9> d3d = sampleRuntime("two_adapters.d3d9");
    ASSERT_NE(d3d, nullptr);
    D3DCAPS9 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(caps.AdapterOrdinal, 0u);
    EXPECT_EQ(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(2, 0));
    EXPECT_EQ(caps.NumSimultaneousRTs, 1u);
    // The sample describes a reference device for adapter 1 but not for adapter 0, so availability
    // is decided per adapter. An absent device type is D3DERR_NOTAVAILABLE, unlike the unknown
    // adapter at the end.
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_NOTAVAILABLE);

    ASSERT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_REF, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_REF);
    EXPECT_EQ(caps.AdapterOrdinal, 1u);
    // The version macro keeps a fixed high word and puts the major number above the minor, so
    // versions of vertex shaders compare as plain integers: 3.0 is 0xFFFE0300 and 2.0 is
    // 0xFFFE0200.
    EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(3, 0));
    EXPECT_NE(caps.DevCaps & D3DDEVCAPS_PUREDEVICE, 0u);
    EXPECT_NE(caps.CursorCaps & D3DCURSORCAPS_COLOR, 0u);
    EXPECT_EQ(caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE, 0u);

    EXPECT_EQ(d3d->GetDeviceCaps(2, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr), D3DERR_INVALIDCALL);
}

TEST(RuntimeReferences, AreCountedAndHeldByDevices)
{
    // The raw pointer is taken out of its Ref so that the test makes the Release calls itself and
    // can compare the count after each one.
    IDirect3D9* d3d = sampleRuntime("modern_desktop.d3d9").release();
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->AddRef(), 2u);
    EXPECT_EQ(d3d->Release(), 1u);

    D3DPRESENT_PARAMETERS params = windowedParameters();
    IDirect3DDevice9* device = nullptr;
    // The device takes its own reference, which raises the count from 1 to 2. The Release that
    // follows gives up the test's reference, and d3d stays valid just as long as the device lives.
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window(), hardwareFlags, &params, &device), D3D_OK);
    EXPECT_EQ(d3d->Release(), 1u); // the device's reference remains

    IDirect3D9* owner = nullptr;
    // GetDirect3D adds a reference for the caller, 1 to 2, so owner has to be released before the
    // device can drop the last one.
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    EXPECT_EQ(owner, d3d);
    EXPECT_EQ(owner->Release(), 1u);
    EXPECT_EQ(device->Release(), 0u); // releases the Direct3D object too
}

} // namespace
