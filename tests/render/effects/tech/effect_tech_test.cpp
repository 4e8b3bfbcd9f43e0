// Compiled variants on the D3DX effect compiler: the bindings of each technique, the pass types
// taken from several compile statements and shared between variants, the limits of a variant, the
// device's loss and reset, and the count of passes begun.

#include "core/debug_stats.h"
#include "render/effects/tech/effect_slots.h"
#include "tests/render/effects/effect_fixture.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr std::uint32_t opaque = 0, transparent = 1, shadowcast = 2, deffered = 3;

class EffectTechTest : public EffectFixture {
protected:
    // Loads fx.lfx (with the further sources) and compiles its variant of that linear index.
    EffectTech& compiled(const std::string& fx, std::vector<memory_archive::Entry> more = {},
                         std::int32_t linear = 0)
    {
        more.push_back({"fx.lfx", fx});
        files(std::move(more));
        effect = Effect::getEffect("fx");
        EXPECT_NE(effect, nullptr);
        std::int32_t handle = ~linear;
        EXPECT_TRUE(effect && effect->compileTech(handle, true)) << log.messages().back();
        return effect->techs[handle];
    }

    ID3DXEffect* effectOf(const EffectTech& tech, std::uint32_t passType) const
    {
        return EffectTechView(tech).slotEntry().effect[passType];
    }

    // The references held on the effect.
    static ULONG references(ID3DXEffect* effect)
    {
        effect->AddRef();
        return effect->Release();
    }

    Effect* effect = nullptr;
};

// Globals used by the vertex shader (mViewProj), the pixel shader (vAmbient) or nothing (vDiffuse);
// a material value and an instance array with its "Size" constant; a second pass without pixel
// shader; a second technique using only part of it.
const char* boundSource = R"(
float4x4 mWorld[4];
int mWorldSize;
float4 vMatProp;
shared float4x4 mViewProj;
float4 vAmbient;
float4 vDiffuse;
float4 VS(float4 p : POSITION) : POSITION { return mul(mul(p, mWorld[mWorldSize]), mViewProj) + vMatProp; }
float4 PS() : COLOR { return vAmbient; }
float4 ShadowVS(float4 p : POSITION) : POSITION { return mul(p, mViewProj); }
technique Opaque {
    pass P0 { VertexShader = compile vs_3_0 VS(); PixelShader = compile ps_3_0 PS(); }
    pass P1 { VertexShader = compile vs_3_0 VS(); }
}
technique Shadowcast { pass P0 { VertexShader = compile vs_3_0 ShadowVS(); } }
)";

struct BindingRow {
    const char* parameter;
    std::uint32_t technique;
    std::uint16_t elements;
    // Per pass 0 to 2: whether the vertex and pixel constants and the vertex "Size" constant exist.
    const char* vs;
    const char* ps;
    const char* vsSize;
};

const BindingRow bindingRows[] = {
    {"mViewProj", 0, 0, "yy-", "---", "---"},
    {"vAmbient", 0, 0, "---", "y--", "---"},
    {"vMatProp", 0, 0, "yy-", "---", "---"},
    {"mWorld", 0, 4, "yy-", "---", "yy-"},
    {"mViewProj", 1, 0, "y--", "---", "---"},
};

std::string presence(const D3DXHANDLE (&handles)[EffectTech::maxPasses])
{
    std::string text;
    for (D3DXHANDLE handle : handles)
        text += handle ? 'y' : '-';
    return text;
}

TEST_F(EffectTechTest, EachTechniqueBindsTheParametersItsShadersUse)
{
    EffectTech& tech = compiled(lfx("", "", "compile fx ();", boundSource));
    const EffectTechView view(tech);
    ASSERT_TRUE(tech.isCompiled());
    EXPECT_EQ(view.techCount(), 2u);
    EXPECT_EQ(tech.passCount[opaque], 2u);
    EXPECT_EQ(tech.passCount[shadowcast], 1u);
    const EffectSlot& slot = view.slotEntry();
    EXPECT_TRUE(slot.constTables[opaque][0][0] && slot.constTables[opaque][0][1] && slot.constTables[opaque][1][0]);
    EXPECT_EQ(slot.constTables[opaque][1][1], nullptr) << "a pass without pixel shader";
    EXPECT_EQ(slot.constTables[opaque][2][0], nullptr);

    // Scopes 0, 1, 2 back to back in one block, each in ascending id; vDiffuse is used by no shader.
    EXPECT_EQ(view.bindings(0, 0).count, 2u);
    EXPECT_EQ(view.bindings(0, 1).count, 1u);
    EXPECT_EQ(view.bindings(0, 2).count, 1u);
    EXPECT_EQ(view.bindings(0, 1).first, view.bindings(0, 0).first + 2);
    EXPECT_EQ(view.bindings(0, 2).first, view.bindings(0, 1).first + 1);
    EXPECT_EQ(view.bindings(1, 0).count + view.bindings(1, 1).count + view.bindings(1, 2).count, 1u);

    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> seen; // per technique and scope
    for (const BindingRow& row : bindingRows) {
        SCOPED_TRACE(std::string(row.parameter) + " in technique " + std::to_string(row.technique));
        const std::uint32_t id = FxParams::idByName(row.parameter);
        const std::uint32_t scope = FxParams::desc(id)->scope;
        const EffectTech::Binding& binding = view.bindings(row.technique, scope).first[seen[{row.technique, scope}]++];
        EXPECT_EQ(view.ids(scope)[binding.idIndex], id);
        EXPECT_EQ(binding.handle, effectOf(tech, opaque)->GetParameterByName(nullptr, row.parameter));
        EXPECT_EQ(binding.elements, row.elements);
        EXPECT_EQ(presence(binding.vsConst), row.vs);
        EXPECT_EQ(presence(binding.psConst), row.ps);
        EXPECT_EQ(presence(binding.vsSize), row.vsSize);
    }
    // Ids are listed once per scope, in order of first use over the techniques.
    EXPECT_EQ(view.ids(0).size(), 2u);
    EXPECT_EQ(view.ids(0)[0], FxParams::idByName("mViewProj"));
}

TEST_F(EffectTechTest, AConstantTableThatCannotBeHadIsLoggedAndItsConstantsAreNotBound)
{
    // The first table fetched is that of the opaque technique's first vertex shader.
    d3dx9_test::failNextCall(d3dx9_test::Call::GetShaderConstantTable, D3DERR_INVALIDCALL);
    EffectTech& tech = compiled(lfx("", "", "compile fx ();", boundSource));
    const EffectTechView view(tech);
    ASSERT_TRUE(tech.isCompiled());
    EXPECT_EQ(log.messages().back(), "Effect: no constant table for the vertex shader of fx technique Opaque pass 0");
    const EffectSlot& slot = view.slotEntry();
    EXPECT_EQ(slot.constTables[opaque][0][0], nullptr);
    EXPECT_NE(slot.constTables[opaque][0][1], nullptr);
    const std::uint32_t viewProj = FxParams::idByName("mViewProj");
    const EffectTech::Binding& binding = view.bindings(0, FxParams::desc(viewProj)->scope).first[0];
    EXPECT_EQ(presence(binding.vsConst), "-y-");
}

// Effects of one technique per pass type, with that many passes or parameters of scope 0 used.
std::string techniqueWithPasses(std::uint32_t passes)
{
    std::string text = "technique Opaque {";
    for (std::uint32_t i = 0; i < passes; ++i)
        text += " pass P" + std::to_string(i) + " {}";
    return text + " }\ntechnique Shadowcast { pass P0 {} }\n";
}

std::string techniqueUsingGlobals(std::uint32_t count)
{
    std::string declarations, sum = "p";
    for (std::uint32_t id = 0, used = 0; id < FxParams::count && used < count; ++id) {
        const FxParamDesc& param = *FxParams::desc(id);
        if (param.scope != FxScopeGlobal)
            continue;
        declarations += std::string("float4 ") + param.name + ";\n";
        sum += std::string(" + ") + param.name;
        ++used;
    }
    return declarations + "float4 VS(float4 p : POSITION) : POSITION { return " + sum + "; }\n" +
           "technique Opaque { pass P0 { VertexShader = compile vs_3_0 VS(); } }\n";
}

struct LimitRow {
    const char* what;
    std::string source;
    const char* error; // null: compiles
};

TEST_F(EffectTechTest, TechniquesBeyondWhatAVariantHoldsFailTheCompilation)
{
    const LimitRow rows[] = {
        {"three passes", techniqueWithPasses(3), nullptr},
        {"four passes", techniqueWithPasses(4),
         "Effect: failed to compile fx with: technique Opaque has 4 passes, at most 3 are drawn"},
        {"32 globals", techniqueUsingGlobals(32), nullptr},
        {"33 globals", techniqueUsingGlobals(33),
         "Effect: failed to compile fx with: technique Opaque uses more than 32 parameters of scope 0"},
    };
    for (const LimitRow& row : rows) {
        SCOPED_TRACE(row.what);
        EffectTech::clearShaderCache(); // the rows differ in source text only, which keys no record
        files({{"fx.lfx", lfx("", "", "compile fx ();", "\n" + row.source)}});
        Effect* fx = Effect::getEffect("fx");
        ASSERT_NE(fx, nullptr);
        std::int32_t handle = -1;
        EXPECT_EQ(fx->compileTech(handle, true), row.error == nullptr);
        const EffectTech& tech = fx->techs[0];
        if (row.error) {
            ASSERT_FALSE(log.messages().empty());
            EXPECT_EQ(log.messages().back(), row.error);
            EXPECT_EQ(tech.techOfPassType[opaque], -1);
            EXPECT_EQ(effectOf(tech, opaque), nullptr);
            EXPECT_EQ(EffectTechView(tech).techCount(), 0u) << "nothing after the refused technique is taken";
            EXPECT_FALSE(tech.isCompiled());
        } else {
            EXPECT_EQ(tech.techOfPassType[opaque], 0);
        }
        Effect::releaseAll();
    }
}

TEST_F(EffectTechTest, AnEffectWithoutTechniqueNamesGivesAVariantThatBeginsNothing)
{
    EffectTech& tech = compiled(lfx("", "", "compile fx ();", "\ntechnique Other { pass P0 {} }\n"));
    EXPECT_TRUE(tech.isCompiled());
    EXPECT_EQ(EffectTechView(tech).techCount(), 0u);
    for (std::uint32_t passType = 0; passType < PassType::count; ++passType)
        EXPECT_FALSE(tech.begin(passType)) << passType;
}

// Two statements: the effect file supplies Opaque and Shadowcast, the second source Shadowcast,
// Deffered and Transparent under equal defines.
const char* twoStatements = "QUALITY low, high { compile fx (QUALITY); compile second (QUALITY); }";
const std::vector<memory_archive::Entry> secondSource = {
    {"second.lfx", "technique Shadowcast { pass P0 {} }\ntechnique Deffered { pass P0 {} }\n"
                   "technique Transparent { pass P0 {} }\n"}};

TEST_F(EffectTechTest, EachPassTypeComesFromTheFirstStatementWhoseEffectHasIt)
{
    EffectTech& tech = compiled(
        lfx("", "", twoStatements, "\ntechnique Shadowcast { pass P0 {} }\ntechnique Opaque { pass P0 {} }\n"),
        secondSource);
    ID3DXEffect* first = EffectView(*effect).combos()[0].effect;
    ID3DXEffect* second = EffectView(*effect).combos()[1].effect;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(effectOf(tech, opaque), first);
    EXPECT_EQ(effectOf(tech, shadowcast), first);
    EXPECT_EQ(effectOf(tech, transparent), second);
    EXPECT_EQ(effectOf(tech, deffered), second);
    // Techniques are numbered in order of pass type within each statement.
    EXPECT_EQ(std::vector<std::int32_t>(tech.techOfPassType, tech.techOfPassType + 4),
              (std::vector<std::int32_t>{0, 2, 1, 3}));
    // Every pass type each effect has, whether the variant took it from there or not.
    EXPECT_EQ(EffectView(*effect).combos()[1].passTypeCount, 3u);
    // A reference per pass type taken, and the combo's own.
    EXPECT_EQ(references(first), 3u);
    EXPECT_EQ(references(second), 3u);

    // Equal defines from two sources are two records; the effect file's keeps the plain name.
    const std::vector<CacheRecord> records = cacheRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "fx");
    EXPECT_EQ(records[1].name, "fx|second");
    EXPECT_EQ(records[0].defines, records[1].defines);
}

TEST_F(EffectTechTest, RecordsOfTheEffectFileWrittenBeforeAreStillHit)
{
    compiled(lfx("", "", twoStatements), secondSource);
    const std::string written = folder.read("data/shaders.cache");
    Effect::releaseAll();
    d3dx9_test::resetCounts();

    EffectTech& again = compiled(lfx("", "", twoStatements), secondSource);
    EXPECT_EQ(d3dx9_test::compilerCreations(), 0u);
    EXPECT_EQ(folder.read("data/shaders.cache"), written);
    EXPECT_EQ(again.techOfPassType[opaque], 0);
    EXPECT_EQ(again.techOfPassType[deffered], 3);
}

// The effect file has Opaque for high quality only; the second statement (the same for every
// variant) has Opaque and Shadowcast. The low variant takes Opaque from the shared compilation
// whichever variant compiled it.
TEST_F(EffectTechTest, SharingTakesEveryPassTypeTheSharedEffectHasWhateverTheOrder)
{
    const std::string fx = lfx("", "", "QUALITY low, high { compile fx (QUALITY); compile shared (); }",
                               "\n#define high 2\n#if QUALITY == high\ntechnique Opaque { pass P0 {} }\n#endif\n");
    const std::vector<memory_archive::Entry> shared = {
        {"shared.lfx", "technique Opaque { pass P0 {} }\ntechnique Shadowcast { pass P0 {} }\n"}};
    constexpr std::int32_t low = 0, high = 1;
    for (const std::vector<std::int32_t>& order : {std::vector{high, low}, std::vector{low, high}}) {
        SCOPED_TRACE(order.front() == high ? "high first" : "low first");
        EffectTech* techs[2] = {};
        for (std::int32_t linear : order)
            techs[linear] = &compiled(fx, shared, linear);
        const std::span<const Effect::Combo> combos = EffectView(*effect).combos();
        ASSERT_EQ(combos.size(), 3u);
        const Effect::Combo& sharedCombo =
            *std::find_if(combos.begin(), combos.end(), [](const Effect::Combo& c) { return c.source == 1; });
        EXPECT_EQ(effectOf(*techs[low], opaque), sharedCombo.effect);
        EXPECT_NE(effectOf(*techs[high], opaque), sharedCombo.effect);
        EXPECT_NE(effectOf(*techs[high], opaque), nullptr);
        for (EffectTech* tech : techs)
            EXPECT_EQ(effectOf(*tech, shadowcast), sharedCombo.effect);
        Effect::releaseAll();
    }
}

TEST_F(EffectTechTest, LossAndResetReachEveryEffectOncePerSlotEntry)
{
    const std::string fx = lfx("", "", twoStatements, "\ntechnique Shadowcast { pass P0 {} }\ntechnique Opaque { pass P0 {} }\n");
    compiled(fx, secondSource, 0);
    compiled(fx, secondSource, 1);
    std::map<ID3DXEffect*, unsigned> entries;
    for (std::uint32_t s = 0; s < EffectSlots::count(); ++s) {
        for (ID3DXEffect* held : EffectSlots::at(std::int32_t(s)).effect) {
            if (held)
                ++entries[held];
        }
    }
    ASSERT_EQ(entries.size(), 4u);
    EffectTech::onLostDeviceAll();
    EffectTech::onResetDeviceAll();
    EffectTech::onResetDeviceAll();
    for (const auto& [held, count] : entries) {
        EXPECT_EQ(d3dx9_test::lostDeviceCount(held), count);
        EXPECT_EQ(d3dx9_test::resetDeviceCount(held), 2 * count);
    }
}

TEST_F(EffectTechTest, APassOrCommitTheEffectCouldNotSetWholeIsLogged)
{
    const char* sampled = R"(
texture tAlbedo;
sampler albedo = sampler_state { Texture = <tAlbedo>; };
float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(albedo, uv); }
technique Opaque { pass P0 { PixelShader = compile ps_3_0 PS(); } }
)";
    EffectTech& tech = compiled(lfx("", "", "compile fx ();", sampled));
    ASSERT_TRUE(tech.begin(opaque));
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::SetTexture, D3DERR_INVALIDCALL);
    tech.beginPass(0);
    EXPECT_EQ(log.messages().back(), "Effect: BeginPass 0 of fx technique Opaque failed");
    d3d9_test::failNextCall(g_d3dDevice, d3d9_test::Call::SetTexture, D3DERR_INVALIDCALL);
    tech.commitChanges();
    EXPECT_EQ(log.messages().back(), "Effect: CommitChanges of fx technique Opaque failed");
    const std::size_t lines = log.messages().size();
    tech.commitChanges();
    EXPECT_EQ(log.messages().size(), lines);
    tech.endPass();
    tech.end();
}

TEST_F(EffectTechTest, PassesBegunAreCountedPerFrameEvenWithoutAStatisticsPage)
{
    EffectTech& tech = compiled(lfx("", "", "compile fx ();"));
    const auto beginPasses = [&tech](int count) {
        ASSERT_TRUE(tech.begin(opaque));
        for (int i = 0; i < count; ++i) {
            tech.beginPass(0);
            tech.endPass();
        }
        tech.end();
    };
    beginPasses(5);
    EffectTech::reportFrameStats(); // no page: only starts counting again
    beginPasses(2);
    const int group = DebugStats::registerGroup("render");
    DebugStats::setPageGroup(0, group);
    {
        DebugStats::GroupScope scope(group);
        EffectTech::reportFrameStats();
        EffectTech::reportFrameStats();
    }
    DebugStats::setPageGroup(0, -1);
    ASSERT_EQ(DebugStats::lineCount(0), 2u);
    EXPECT_EQ(std::u16string(DebugStats::line(0, 0)), u"techs/f             \t2");
    EXPECT_EQ(std::u16string(DebugStats::line(0, 1)), u"techs/f             \t0");
    DebugStats::clearLines();
}

} // namespace
