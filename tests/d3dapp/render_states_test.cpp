// The render-state cache on a device of the runtime. A value the test writes straight into the
// device beforehand shows whether the cache sent something.

#include "d3dapp/render_states.h"
#include "platform/d3d9/d3d9_test.h"
#include "tests/platform/d3d9/runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace d3d9_testing;

namespace {

// Has to differ from what the cache would send for the state it is planted in. ZENABLE, for
// example, gets 0 or 1 from the defaults and the tests' tables, so 0x1234 read back there can only
// be the test's own write.
constexpr DWORD marker = 0x1234;

// RenderStates is used through static calls, so what it remembers outlives a test. SetUp therefore
// makes the defaults stale, a test then hands its device to init, and TearDown detaches the cache
// while the fixture still holds its device, before the next test brings a new one.
class RenderStatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        runtime = sampleRuntime("modern_desktop.d3d9");
        ASSERT_TRUE(runtime);
        device = createDevice(hardwareFlags);
        // An empty table sends nothing and leaves the defaults no longer current.
        RenderStates::applyRenderStates({});
    }
    void TearDown() override { RenderStates::clearDevice(); }

    Ref<IDirect3DDevice9> createDevice(DWORD flags)
    {
        D3DPRESENT_PARAMETERS params = windowedParameters();
        IDirect3DDevice9* created = nullptr;
        EXPECT_EQ(runtime->CreateDevice(0, D3DDEVTYPE_HAL, window(), flags, &params, &created), D3D_OK);
        return Ref<IDirect3DDevice9>(created);
    }

    static D3DMATRIX matrixWithDiagonal(float value)
    {
        // Value-initialised, so the twelve elements off the diagonal are zero and a value of 1.0f
        // gives the identity.
        D3DMATRIX matrix{};
        for (int i = 0; i < 4; ++i)
            matrix.m[i][i] = value;
        return matrix;
    }
    static bool sameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    Ref<IDirect3D9> runtime;
    Ref<IDirect3DDevice9> device;
};

TEST_F(RenderStatesTest, InitGivesANewDeviceTheDefaultStates)
{
    RenderStates::init(device.get());
    IDirect3DDevice9* d = device.get();

    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_ZENABLE), D3DZB_TRUE);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_SHADEMODE), D3DSHADE_PHONG);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_ALPHAREF), 0x21u);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_ALPHAFUNC), D3DCMP_GREATEREQUAL);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_LIGHTING), 0u);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_AMBIENT), 0xFF020202u);
    EXPECT_EQ(d3d9_test::renderState(d, D3DRS_BLENDOPALPHA), D3DBLENDOP_ADD);

    EXPECT_EQ(d3d9_test::textureStageState(d, 0, D3DTSS_COLOROP), D3DTOP_MODULATE);
    EXPECT_EQ(d3d9_test::textureStageState(d, 0, D3DTSS_ALPHAOP), D3DTOP_SELECTARG1);
    for (DWORD stage : {1u, 2u}) {
        EXPECT_EQ(d3d9_test::textureStageState(d, stage, D3DTSS_COLOROP), D3DTOP_DISABLE);
        EXPECT_EQ(d3d9_test::textureStageState(d, stage, D3DTSS_TEXCOORDINDEX), stage);
        EXPECT_EQ(d3d9_test::textureStageState(d, stage, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    }
    for (DWORD sampler : {0u, 1u, 2u}) {
        EXPECT_EQ(d3d9_test::samplerState(d, sampler, D3DSAMP_MIPFILTER), D3DTEXF_LINEAR);
        // The bias is a float passed through a DWORD: sign bit 1, exponent 127 and mantissa 0 make
        // 0xBF800000 the bits of -1.0f.
        EXPECT_EQ(d3d9_test::samplerState(d, sampler, D3DSAMP_MIPMAPLODBIAS), 0xBF800000u);
        EXPECT_EQ(d3d9_test::samplerState(d, sampler, D3DSAMP_MAXANISOTROPY), 3u);
    }
}

TEST_F(RenderStatesTest, DefaultTablesHoldUnchangedEverywhereElse)
{
    RenderStates::init(device.get());
    RenderStates::StateTable states;
    RenderStates::StateTable stages[RenderStates::stageCount];
    RenderStates::StateTable samplers[RenderStates::samplerCount];
    RenderStates::getDefaults(states, stages, samplers);

    // The tables are indexed by the Direct3D state number itself, so the sizes are asserted first;
    // reading a shorter table at such an index would go past its end.
    ASSERT_EQ(states.size(), 256u);
    EXPECT_EQ(states[D3DRS_FILLMODE], RenderStates::unchangedState);
    EXPECT_EQ(states[D3DRS_TEXTUREFACTOR], 0xFFFFFFFFu);
    ASSERT_EQ(stages[2].size(), 64u);
    EXPECT_EQ(stages[2][D3DTSS_RESULTARG], RenderStates::unchangedState);
    ASSERT_EQ(samplers[1].size(), 32u);
    EXPECT_EQ(samplers[1][D3DSAMP_ELEMENTINDEX], RenderStates::unchangedState);
    EXPECT_EQ(samplers[1], samplers[0]);
}

TEST_F(RenderStatesTest, ASecondInitWithoutApplyInBetweenSendsNothing)
{
    RenderStates::init(device.get());
    device->SetRenderState(D3DRS_ZENABLE, marker);
    RenderStates::init(device.get());
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_ZENABLE), marker);
}

// The last value sent for ZENABLE is D3DZB_TRUE in both halves. Once the empty table has made the
// defaults stale, applyDefaults still sends it again and replaces the marker, so it goes by
// whether the defaults are current, not by comparing values one by one.
TEST_F(RenderStatesTest, ApplyDefaultsRightAfterInitSendsNothing)
{
    RenderStates::init(device.get());
    device->SetRenderState(D3DRS_ZENABLE, marker);
    RenderStates::applyDefaults();
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_ZENABLE), marker);

    RenderStates::applyRenderStates({});
    RenderStates::applyDefaults();
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_ZENABLE), D3DZB_TRUE);
}

TEST_F(RenderStatesTest, ShortTableSendsOnlyItsOwnChangedEntries)
{
    RenderStates::init(device.get());
    device->SetRenderState(D3DRS_FILLMODE, marker);
    device->SetRenderState(D3DRS_ZENABLE, marker);
    device->SetRenderState(D3DRS_SHADEMODE, marker);
    // Ten entries cover states 0 to 9, which takes in ZENABLE (7), FILLMODE (8) and SHADEMODE (9).
    // The last two are held back by unchangedState, while states from 10 up have no entry at all.
    RenderStates::StateTable table(10, RenderStates::unchangedState);
    table[D3DRS_ZENABLE] = D3DZB_FALSE;

    RenderStates::applyRenderStates(table);

    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_ZENABLE), D3DZB_FALSE);
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_FILLMODE), marker);
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_SHADEMODE), marker);
}

TEST_F(RenderStatesTest, WorldMatrixIsSentOnlyWhenItChanges)
{
    RenderStates::init(device.get());
    const D3DMATRIX identity = matrixWithDiagonal(1.0f);
    const D3DMATRIX twice = matrixWithDiagonal(2.0f);
    const D3DMATRIX thrice = matrixWithDiagonal(3.0f);

    device->SetTransform(D3DTS_WORLD, &thrice);
    EXPECT_EQ(RenderStates::setWorld(&identity.m[0][0]), S_OK);
    EXPECT_TRUE(sameMatrix(d3d9_test::transform(device.get(), D3DTS_WORLD), thrice));

    // The cache already held the identity after init, which is why setWorld above sent nothing,
    // yet the first setWorldIdentity does reach the device. Only a repeat of it is held back, and
    // the setWorld of another matrix further down makes it send again.
    EXPECT_EQ(RenderStates::setWorldIdentity(), S_OK);
    EXPECT_TRUE(sameMatrix(d3d9_test::transform(device.get(), D3DTS_WORLD), identity));
    device->SetTransform(D3DTS_WORLD, &thrice);
    RenderStates::setWorldIdentity();
    EXPECT_TRUE(sameMatrix(d3d9_test::transform(device.get(), D3DTS_WORLD), thrice));

    RenderStates::setWorld(&twice.m[0][0]);
    EXPECT_TRUE(sameMatrix(d3d9_test::transform(device.get(), D3DTS_WORLD), twice));
    RenderStates::setWorldIdentity();
    EXPECT_TRUE(sameMatrix(d3d9_test::transform(device.get(), D3DTS_WORLD), identity));
}

TEST_F(RenderStatesTest, EngineMatricesAreTransposed)
{
    RenderStates::init(device.get());
    float engine[16] = {};
    for (int i = 0; i < 16; ++i)
        engine[i] = static_cast<float>(i);
    RenderStates::setWorldFromEngine(engine);
    const D3DMATRIX sent = d3d9_test::transform(device.get(), D3DTS_WORLD);
    // Distinct elements make a missed transpose visible: engine[4] is 4 and must arrive in
    // m[0][1], where an untransposed copy would put 1.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(sent.m[row][column], engine[column * 4 + row]);
}

TEST_F(RenderStatesTest, SamplerStateAlreadyHeldIsNotSentAndKeepsDefaultsCurrent)
{
    RenderStates::init(device.get());
    EXPECT_EQ(RenderStates::setSamplerState(0, D3DSAMP_MAXANISOTROPY, 3), S_OK);
    device->SetRenderState(D3DRS_ZENABLE, marker);
    RenderStates::applyDefaults();
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_ZENABLE), marker);

    // A value other than the held 3 goes to the device and makes the defaults stale, so the
    // applyDefaults below sends them again: ZENABLE loses its marker and the anisotropy returns
    // from 8 to 3.
    EXPECT_EQ(RenderStates::setSamplerState(0, D3DSAMP_MAXANISOTROPY, 8), S_OK);
    EXPECT_EQ(d3d9_test::samplerState(device.get(), 0, D3DSAMP_MAXANISOTROPY), 8u);
    RenderStates::applyDefaults();
    EXPECT_EQ(d3d9_test::renderState(device.get(), D3DRS_ZENABLE), D3DZB_TRUE);
    EXPECT_EQ(d3d9_test::samplerState(device.get(), 0, D3DSAMP_MAXANISOTROPY), 3u);
}

// On a pure device init leaves the sampler states alone but still sends render states, and
// setSamplerState reports D3DERR_INVALIDCALL instead of passing the value on or claiming success.
// The marker is written to the device directly, so it has to survive both calls.
TEST_F(RenderStatesTest, PureDeviceNeverReceivesSamplerStates)
{
    Ref<IDirect3DDevice9> pure = createDevice(pureFlags);
    pure->SetSamplerState(0, D3DSAMP_MIPFILTER, marker);
    RenderStates::init(pure.get());

    EXPECT_EQ(d3d9_test::samplerState(pure.get(), 0, D3DSAMP_MIPFILTER), marker);
    EXPECT_EQ(d3d9_test::renderState(pure.get(), D3DRS_ZENABLE), D3DZB_TRUE);
    EXPECT_EQ(RenderStates::setSamplerState(0, D3DSAMP_MIPFILTER, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d9_test::samplerState(pure.get(), 0, D3DSAMP_MIPFILTER), marker);
}

} // namespace
