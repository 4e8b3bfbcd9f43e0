/*
 * Checks the parser that turns a text about a machine's display adapters into a
 * RuntimeDescription, or into an error that gives the reason. An adapter line opens an adapter and
 * a device line selects a device type in it; the statements that follow apply to what was last
 * opened. Valid texts go through one helper that reports the parser's error, and invalid ones
 * through a table that pairs a text with its exact message. What a text leaves out keeps a
 * default, and these defaults are checked too.
 */
#include "platform/d3d9/description_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using d3d9rt::parseAdapterDescription;
using d3d9rt::RuntimeDescription;

// On an error it reports the parser's message and returns an empty description instead of
// stopping, because a function that returns a value cannot use the ASSERT macros. Callers
// therefore check sizes before they index.
RuntimeDescription parsed(const std::string& text)
{
    std::string error;
    std::optional<RuntimeDescription> runtime = parseAdapterDescription(text, error);
    EXPECT_TRUE(runtime) << error;
    return runtime.value_or(RuntimeDescription{});
}

TEST(AdapterDescriptionParser, ReadsEveryStatement)
{
    const RuntimeDescription runtime = parsed(R"(# two adapters
adapter
  description   Test Graphics  9000 PerfHUD   # a comment
  driver test9000.dll
  vendor 0x10DE
  device-id 612
  desktop X8R8G8B8 1280x1024 60
  mode X8R8G8B8 1024x768 60 75
  mode R5G6B5 800x600 70
  device HAL
    caps VertexShaderVersion 0xFFFE0200 NumSimultaneousRTs 1
    windowed no
    create-fails 0x8876017C
    depth D16 D24S8
    texture A8R8G8B8 FOURCC:INST
    instancing yes
    depth-texture D16 D24X8
    multisample 2 1
    multisample 4 3 D24S8
adapter
  desktop R5G6B5 1024x768 60
  device REF
    backbuffer R5G6B5
    multisample none
)");
    ASSERT_EQ(runtime.adapters.size(), 2u);
    EXPECT_TRUE(runtime.available);

    const d3d9rt::AdapterDescription& first = runtime.adapters[0];
    // The blanks around the value and the comment behind it are dropped, while the two spaces
    // inside it stay.
    EXPECT_EQ(first.description, "Test Graphics  9000 PerfHUD");
    EXPECT_EQ(first.driver, "test9000.dll");
    // Numbers may be hexadecimal, as here, or decimal, as the device id 612 is.
    EXPECT_EQ(first.vendorId, 0x10DEu);
    EXPECT_EQ(first.deviceId, 612u);
    EXPECT_EQ(first.desktop.Width, 1280u);
    EXPECT_EQ(first.desktop.RefreshRate, 60u);
    EXPECT_EQ(first.desktop.Format, D3DFMT_X8R8G8B8);
    // A mode line yields one mode for each rate: the first line gives 60 and 75, the second gives
    // 70, three in all.
    ASSERT_EQ(first.modes.size(), 3u);
    EXPECT_EQ(first.modes[1].RefreshRate, 75u);
    EXPECT_EQ(first.modes[2].Format, D3DFMT_R5G6B5);
    // An adapter has a HAL device from the start, so naming it selects that one instead of adding
    // another.
    ASSERT_EQ(first.devices.size(), 1u);

    const d3d9rt::DeviceTypeDescription& hal = first.devices[0];
    EXPECT_EQ(hal.type, D3DDEVTYPE_HAL);
    EXPECT_EQ(hal.caps.VertexShaderVersion, 0xFFFE0200u);
    EXPECT_EQ(hal.caps.NumSimultaneousRTs, 1u);
    EXPECT_EQ(hal.caps.PixelShaderVersion, D3DPS_VERSION(3, 0)); // untouched fields keep their default
    EXPECT_FALSE(hal.windowed);
    EXPECT_EQ(hal.createResult, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_THAT(hal.depthFormats, testing::ElementsAre(D3DFMT_D16, D3DFMT_D24S8));
    // A FOURCC is packed with its first character in the lowest byte: I, N, S and T are 0x49,
    // 0x4E, 0x53 and 0x54, which gives 0x54534E49.
    EXPECT_THAT(hal.textureFormats, testing::ElementsAre(D3DFMT_A8R8G8B8, static_cast<D3DFORMAT>(0x54534E49)));
    EXPECT_TRUE(hal.instancing);
    // The stated formats replace the default list, which holds D24S8, and are not added to it.
    EXPECT_THAT(hal.depthTextureFormats, testing::ElementsAre(D3DFMT_D16, D3DFMT_D24X8));
    ASSERT_EQ(hal.multiSampleTypes.size(), 2u);
    EXPECT_EQ(hal.multiSampleTypes[1].type, D3DMULTISAMPLE_4_SAMPLES);
    // The statement gives the sample count, then the number of quality levels, then the formats it
    // is limited to.
    EXPECT_EQ(hal.multiSampleTypes[1].qualityLevels, 3u);
    EXPECT_THAT(hal.multiSampleTypes[1].formats, testing::ElementsAre(D3DFMT_D24S8));

    const d3d9rt::AdapterDescription& second = runtime.adapters[1];
    // The HAL device that was there by default and the REF device that the text adds.
    ASSERT_EQ(second.devices.size(), 2u);
    const d3d9rt::DeviceTypeDescription* ref = second.device(D3DDEVTYPE_REF);
    ASSERT_NE(ref, nullptr);
    // Adapters are numbered from 0 in the order of the text, and the caps of a device carry the
    // number of its adapter.
    EXPECT_EQ(ref->caps.AdapterOrdinal, 1u);
    EXPECT_THAT(ref->backBufferFormats, testing::ElementsAre(D3DFMT_R5G6B5));
    // The default list is not empty, so "none" has to clear it.
    EXPECT_TRUE(ref->multiSampleTypes.empty());
}

TEST(AdapterDescriptionParser, AnAdapterHasOnlyADefaultHalDevice)
{
    // A desktop mode is all an adapter must state; everything checked below comes from defaults.
    const RuntimeDescription runtime = parsed("adapter\ndesktop X8R8G8B8 800x600 60\n");
    ASSERT_EQ(runtime.adapters.size(), 1u);
    ASSERT_EQ(runtime.adapters[0].devices.size(), 1u);
    const d3d9rt::DeviceTypeDescription& hal = runtime.adapters[0].devices[0];
    EXPECT_EQ(hal.type, D3DDEVTYPE_HAL);
    EXPECT_TRUE(hal.windowed);
    EXPECT_FALSE(hal.instancing);
    EXPECT_THAT(hal.depthTextureFormats, testing::ElementsAre(D3DFMT_D24S8));
    EXPECT_EQ(hal.createResult, D3D_OK);
    EXPECT_FALSE(hal.multiSampleTypes.empty());
    // A device creation warning would follow from this bit on every machine.
    EXPECT_EQ(hal.caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE, 0u);
}

TEST(AdapterDescriptionParser, EmptyTextIsAMachineWithoutAdapters)
{
    const RuntimeDescription runtime = parsed("# nothing\n\n");
    EXPECT_TRUE(runtime.available);
    EXPECT_TRUE(runtime.adapters.empty());
    // A machine whose runtime is missing differs from one that has the runtime but no adapters.
    EXPECT_FALSE(parsed("runtime unavailable").available);
}

// The error is compared in full, so a change to a message or to line counting shows up here.
struct BadDescription {
    std::string text;
    std::string error;
};

void PrintTo(const BadDescription& bad, std::ostream* out)
{
    *out << bad.error;
}

class AdapterDescriptionParserRejects : public testing::TestWithParam<BadDescription> {};

TEST_P(AdapterDescriptionParserRejects, WithTheLineAndTheReason)
{
    std::string error;
    EXPECT_FALSE(parseAdapterDescription(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
}

const std::string adapterStart = "adapter\ndesktop X8R8G8B8 800x600 60\n";
const std::string halStart = adapterStart + "device HAL\n";

// Some rows sit right at a limit: 4294967296 is 2 to the power of 32, one more than 32 bits hold.
// The size 0x480 is read as a width of 0 and a height of 480, not as a hexadecimal number. The
// last message has no line, since a missing desktop mode belongs to no statement, and its adapter
// 1 is the second one, counted from 0.
INSTANTIATE_TEST_SUITE_P(
    BadInput, AdapterDescriptionParserRejects,
    testing::Values(
        BadDescription{"mode X8R8G8B8 640x480 60", "line 1: no adapter started"},
        BadDescription{"adapter\nfrobnicate 1", "line 2: unknown statement \"frobnicate\""},
        BadDescription{"adapter extra", "line 1: wrong number of values for \"adapter\""},
        BadDescription{"adapter\nmode X8R8G8B8 640x480", "line 2: wrong number of values for \"mode\""},
        BadDescription{"adapter\ndesktop X8R8G8B8 0x480 60", "line 2: empty size"},
        BadDescription{"adapter\ndesktop X8R8G8B8 640-480 60", "line 2: a size is WIDTHxHEIGHT"},
        BadDescription{"adapter\ndesktop A8R8G8B8 640x480 60", "line 2: not a display format"},
        BadDescription{"adapter\ndesktop X9R9G9B9 640x480 60", "line 2: unknown format"},
        BadDescription{"adapter\ndesktop X8R8G8B8 640x480 sixty", "line 2: bad number"},
        BadDescription{"adapter\ndesktop X8R8G8B8 640x480 0x", "line 2: bad number"},
        BadDescription{"adapter\ndesktop X8R8G8B8 640x480 4294967296", "line 2: bad number"},
        BadDescription{"adapter\ndescription " + std::string(512, 'x'), "line 2: text too long"},
        BadDescription{adapterStart + "caps DevCaps 1", "line 3: no device type selected"},
        BadDescription{adapterStart + "device NULLREF", "line 3: unknown device type"},
        BadDescription{halStart + "caps NoSuchField 1", "line 4: unknown caps field \"NoSuchField\""},
        BadDescription{halStart + "caps DevCaps 1 PixelShaderVersion", "line 4: caps take pairs of a field and a value"},
        BadDescription{halStart + "windowed maybe", "line 4: expected yes or no"},
        BadDescription{halStart + "instancing maybe", "line 4: expected yes or no"},
        BadDescription{halStart + "depth-texture A8R8G8B8", "line 4: not a depth format"},
        BadDescription{halStart + "create-fails 0", "line 4: a failure code is negative"},
        BadDescription{halStart + "depth D24S8 A8R8G8B8", "line 4: not a depth format"},
        BadDescription{halStart + "texture FOURCC:INSTANCE", "line 4: a FOURCC has four characters"},
        BadDescription{halStart + "multisample 17 1", "line 4: multisample types are 1 to 16"},
        BadDescription{halStart + "multisample 4 0", "line 4: a multisample type has at least one quality level"},
        BadDescription{halStart + "multisample 4", "line 4: a multisample type needs its quality levels"},
        BadDescription{halStart + "multisample none D16", "line 4: \"multisample none\" takes nothing else"},
        BadDescription{"runtime broken", "line 1: expected \"runtime unavailable\""},
        BadDescription{adapterStart + "adapter\n", "adapter 1 has no desktop mode"}));

} // namespace
