// A compiled variant of tests/render/effects/data/uploads.lfx on a device of the sample runtime: its
// passes begun and ended, its parameter uploads read back from the device's shader constant registers
// and the effect's call log, its annotations and bindings.

#include "core/debug_stats.h"
#include "core/profiler.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "platform/win32/path_translation.h"
#include "render/common/render_queue_entry.h"
#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"
#include "render/shaders/fx_params_test.h"
#include "tests/render/effects/effect_fixture.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using d3d9_test::Shader;

// Drives one compiled variant through begin, beginPass, uploads, endPass and end, and compares
// what reaches the device's constant registers with the values supplied. Global and material
// values go through the effect, so they are set before beginPass or followed by commitChanges.
// Instance values are written to the registers directly, within a begun pass. The fixture compiles
// the variant and ties a material and an object to it; the tests fill these and read the registers
// back through the variant's constant tables.
constexpr std::uint32_t opaque = 0;
constexpr std::uint32_t shadowcast = 2;

// Sixteen consecutive values, so a shifted or swapped component shows: matrix(10) runs from 10 to
// 25.
std::vector<float> matrix(float first)
{
    std::vector<float> values(16);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = first + float(i);
    return values;
}

// Holds the compiled variant with one material and one object bound to it; newCalls() and
// registers() are the two ways to see what an upload did.
class EffectUploads : public EffectFixture {
protected:
    EffectUploads()
    {
        // The mount must precede getEffect, which finds uploads.lfx through it.
        EXPECT_TRUE(manager.mount("filesystem", win32::toDrivePath(EFFECT_TEST_DATA)));
        FxParams::initOverrides();
        effect = Effect::getEffect("uploads");
        // -1 is ~0, the first variant of the space; compileTech replaces it with the index used
        // for techs.
        std::int32_t handle = -1;
        if (effect && effect->compileTech(handle, true))
            tech = &effect->techs[handle];
        // Set before object.init, which receives this material.
        material->effect = effect;
        if (effect)
            object.init(material.get());
    }

    // The overrides are static and would otherwise carry over into the next test.
    ~EffectUploads() override { FxParams::resetOverrides(); }

    // ASSERT returns from its function and cannot be used in a constructor; failing here keeps the
    // test body from running with a null tech.
    void SetUp() override { ASSERT_NE(tech, nullptr) << "uploads.lfx did not compile"; }

    ID3DXEffect* opaqueEffect() const { return EffectTechView(*tech).slotEntry().effect[opaque]; }

    // The effect's calls since the last look.
    std::vector<std::string> newCalls()
    {
        // The whole log comes back on every call, so seenCalls marks how far it has been read.
        const std::vector<std::string> calls = d3dx9_test::effectCalls(opaqueEffect());
        // A call whose result is dropped just moves the mark, so that the next look starts from
        // there.
        std::vector<std::string> fresh(calls.begin() + std::ptrdiff_t(seenCalls), calls.end());
        seenCalls = calls.size();
        return fresh;
    }

    // The whole text is compared: "SetValue vMatProp" is not found in "SetValue vMatProp2".
    static bool contains(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // The first `count` register components of a constant of the opaque technique's pass, ints read as
    // floats.
    std::vector<float> registers(Shader kind, const char* name, std::size_t count, std::uint32_t pass = 0) const
    {
        // Tables are kept by pass type, then pass, then vertex (0) or pixel (1) shader; a pass
        // without that shader has none.
        ID3DXConstantTable* table = EffectTechView(*tech).slotEntry().constTables[opaque][pass][kind == Shader::Vertex ? 0 : 1];
        const D3DXHANDLE constant = table ? table->GetConstantByName(nullptr, name) : nullptr;
        D3DXCONSTANT_DESC desc{};
        UINT descs = 1;
        // An absent constant gives an empty vector, which fails a comparison with expected values
        // instead of reading a wrong register.
        if (!constant || FAILED(table->GetConstantDesc(constant, &desc, &descs)))
            return {};
        std::vector<float> values;
        // Size constants such as mWorldSize may lie in the integer registers, which are separate
        // from the float ones and have their own numbering.
        if (desc.RegisterSet == D3DXRS_INT4) {
            const auto ints = d3d9_test::intConstants(g_d3dDevice, kind);
            for (UINT r = desc.RegisterIndex; r < desc.RegisterIndex + desc.RegisterCount; ++r)
                values.insert(values.end(), ints[r].begin(), ints[r].end());
        } else {
            const auto floats = d3d9_test::floatConstants(g_d3dDevice, kind);
            for (UINT r = desc.RegisterIndex; r < desc.RegisterIndex + desc.RegisterCount; ++r)
                values.insert(values.end(), floats[r].begin(), floats[r].end());
        }
        // The result is cut to count but not padded, so a constant with fewer registers gives a
        // shorter vector.
        values.resize(std::min(values.size(), count));
        return values;
    }

    // Gives the index into Material::values for a material parameter; callers check that it is not
    // negative before using it.
    std::int32_t slotOf(std::uint32_t scope, const char* name) const
    {
        return effect->paramSlot[scope][FxParams::idByName(name)];
    }

    Effect* effect = nullptr;
    EffectTech* tech = nullptr;
    // On the heap of its own, so that a read before its values shows under the address sanitizer.
    std::unique_ptr<Material> material = std::make_unique<Material>();
    // Declared after the material, so it is destroyed before the material it was initialised with.
    EffectBinding object;
    // As a member it is constructed before the constructor's body runs, so the log is on before
    // the effect is loaded.
    const d3dx9_test::CallLogOn callLog;
    std::size_t seenCalls = 0;
};

TEST_F(EffectUploads, BeginsOnlyItsPassTypesAndCountsPassesBegun)
{
    // The effect has no Shadowcast technique; a refused begin must leave no pass type current.
    EXPECT_FALSE(tech->begin(shadowcast));
    EXPECT_EQ(EffectTechView(*tech).curPassType(), PassType::none);

    const int page = 0;
    const int group = DebugStats::registerGroup("effect uploads");
    DebugStats::setPageGroup(page, group);
    const DebugStats::GroupScope current(group);
    // This report takes up passes counted earlier, and the lines it wrote are cleared, so the next
    // report covers this test alone.
    EffectTech::reportFrameStats();
    DebugStats::clearLines();

    // Drops the calls made while loading.
    newCalls();
    ASSERT_TRUE(tech->begin(opaque));
    EXPECT_EQ(EffectTechView(*tech).curPassType(), opaque);
    for (std::uint32_t pass = 0; pass < tech->passCount[opaque]; ++pass) {
        tech->beginPass(pass);
        EXPECT_EQ(EffectTechView(*tech).curPass(), std::int32_t(pass));
        tech->commitChanges();
        tech->endPass();
        EXPECT_EQ(EffectTechView(*tech).curPass(), -1);
    }
    tech->end();
    EXPECT_EQ(EffectTechView(*tech).curPassType(), PassType::none);
    // The technique is set once for both passes, and the commits are those asked for in the loop.
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"SetTechnique Opaque", "Begin 7", "BeginPass 0", "CommitChanges",
                                                    "EndPass", "BeginPass 1", "CommitChanges", "EndPass", "End"}));

    EffectTech::reportFrameStats();
    // Both passes fall into one line, whose last character is the count.
    ASSERT_EQ(DebugStats::lineCount(page), 1u);
    const std::u16string line = DebugStats::line(page, 0);
    EXPECT_EQ(line.substr(0, 7), u"techs/f");
    EXPECT_EQ(line.substr(line.size() - 1), u"2");
    DebugStats::clearLines();
    // Reporting starts the count again, so a second report without passes shows 0.
    EffectTech::reportFrameStats();
    const std::u16string again = DebugStats::line(page, 0);
    EXPECT_EQ(again.substr(again.size() - 1), u"0");
    // Takes the group off the page again, since pages are shared with other tests.
    DebugStats::setPageGroup(page, -1);
}

TEST_F(EffectUploads, GlobalValuesReachTheShadersUnlessOverridden)
{
    const std::uint32_t ambient = FxParams::idByName("vAmbient");
    // Three floats are given for a register of four; the fourth component is expected to read 0.
    const float first[3] = {0.5f, 0.25f, 1.0f};
    const float second[3] = {2.0f, 3.0f, 4.0f};
    const std::vector<float> viewProj = matrix(10.0f);
    FxParams::set_vAmbient(first);
    FxParams::set_fTime(8.0f);
    FxParams::set_mViewProj(viewProj.data());
    ASSERT_TRUE(tech->begin(opaque));
    newCalls();
    // Set between begin and beginPass, so beginPass carries the values to the device without a
    // commit. tShadowMap is uploaded although this test gives it no texture.
    tech->setGlobalParams(opaque);
    const std::vector<std::string> calls = newCalls();
    for (const char* call : {"SetValue mViewProj", "SetValue vAmbient", "SetValue fTime", "SetTexture tShadowMap"})
        EXPECT_TRUE(contains(calls, call)) << call;
    EXPECT_NE(Profiler::findRecord("set global params"), nullptr);
    tech->beginPass(0);
    EXPECT_EQ(registers(Shader::Pixel, "vAmbient", 4), (std::vector<float>{0.5f, 0.25f, 1.0f, 0.0f}));
    EXPECT_EQ(registers(Shader::Vertex, "mViewProj", 16), viewProj);

    // An overridden parameter keeps the value the effect has; the others are uploaded as before.
    fx_params_test::setOverride(ambient, true);
    // The new value is stored although its upload is suppressed; it appears once the override is
    // lifted.
    FxParams::set_vAmbient(second);
    tech->setGlobalParams(opaque);
    const std::vector<std::string> overridden = newCalls();
    EXPECT_FALSE(contains(overridden, "SetValue vAmbient"));
    EXPECT_TRUE(contains(overridden, "SetValue fTime"));
    // Inside a begun pass the effect passes changed values on only when committed.
    tech->commitChanges();
    EXPECT_EQ(registers(Shader::Pixel, "vAmbient", 4), (std::vector<float>{0.5f, 0.25f, 1.0f, 0.0f}));

    FxParams::resetOverrides();
    // vAmbient was not set again: the upload finds the values stored during the override.
    tech->setGlobalParams(opaque);
    tech->commitChanges();
    EXPECT_EQ(registers(Shader::Pixel, "vAmbient", 4), (std::vector<float>{2.0f, 3.0f, 4.0f, 0.0f}));
    tech->endPass();
    tech->end();
}

TEST_F(EffectUploads, MaterialValuesComeFromTheMaterialsSlots)
{
    // Every slot holds a value of its own, so that a value read from the wrong slot shows.
    for (std::uint32_t i = 0; i < Material::maxValues; ++i) {
        // Slot 0 starts with -1, slot 1 with -2 and so on, none of which is an expected value.
        const float filler[4] = {-1.0f - float(i), 0.0f, 0.0f, 0.0f};
        std::memcpy(material->values[i].data, filler, sizeof filler);
        material->values[i].external = false;
    }
    const float inline_[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    // The 9s form the second element; vMatProp is a single float4 and must take only 5 to 8.
    const float external[8] = {5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    const FxExternalValue pointing{external, 2};
    const std::int32_t matProp = slotOf(FxScopeMaterial, "vMatProp");
    FxParamValue& albedo = material->values[slotOf(FxScopeMaterial, "tAlbedo")];
    // The filler's bits would be taken for a texture pointer, so this slot is cleared to null.
    std::memset(albedo.data, 0, sizeof albedo.data);
    ASSERT_GE(matProp, 0);

    struct Case {
        const char* name;
        bool external;
        const char* call;
        std::vector<float> expected;
    };
    for (const Case& c : {Case{"inline", false, "SetValue vMatProp", {1.0f, 2.0f, 3.0f, 4.0f}},
                          Case{"external", true, "SetFloatArray vMatProp", {5.0f, 6.0f, 7.0f, 8.0f}}}) {
        SCOPED_TRACE(c.name);
        // Both cases use the same slot, so only the external flag decides how its bytes are read.
        FxParamValue& value = material->values[matProp];
        // With the flag set, data holds a pointer and an element count; without it, data holds the
        // floats themselves. The upload then goes through SetFloatArray instead of SetValue.
        value.external = c.external;
        if (c.external)
            std::memcpy(value.data, &pointing, sizeof pointing);
        else
            std::memcpy(value.data, inline_, sizeof inline_);
        ASSERT_TRUE(tech->begin(opaque));
        newCalls();
        tech->setMaterialParams(opaque, material.get());
        const std::vector<std::string> calls = newCalls();
        EXPECT_TRUE(contains(calls, c.call));
        EXPECT_TRUE(contains(calls, "SetTexture tAlbedo"));
        // vMatProp2 is used by the shader but not listed: it has no material value.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& call) { return call.ends_with(" vMatProp2"); }),
                  0);
        // The register is read only after this, because the material upload has reached the effect
        // but not yet the device.
        tech->beginPass(0);
        EXPECT_EQ(registers(Shader::Pixel, "vMatProp", 4), c.expected);
        tech->endPass();
        tech->end();
    }
}

TEST_F(EffectUploads, AParameterLargerThanItsValueRecordTakesTheRecordOnly)
{
    // vShakeParams is an array of eight float4 in the effect; its record holds four of them. The record
    // after it holds a value of its own, which must not reach the shader.
    const std::int32_t shake = slotOf(FxScopeMaterial, "vShakeParams");
    ASSERT_GE(shake, 0);
    for (FxParamValue& value : material->values) {
        // 99 in each record makes a read past the end of vShakeParams visible.
        std::fill_n(value.floats(), 16, 99.0f);
        value.external = false;
    }
    FxParamValue& albedo = material->values[slotOf(FxScopeMaterial, "tAlbedo")];
    // A texture slot is read as a pointer, so it may not keep the 99s.
    std::memset(albedo.data, 0, sizeof albedo.data);
    const std::vector<float> record = matrix(1.0f);
    // The record takes 1 to 16, four float4 in all.
    std::memcpy(material->values[shake].data, record.data(), sizeof material->values[shake].data);
    ASSERT_TRUE(tech->begin(opaque));
    tech->setMaterialParams(opaque, material.get());
    tech->beginPass(0);
    std::vector<float> expected = record;
    // Eight float4 are 32 floats: the 16 of the record, then 16 zeros where an overlong read would
    // give 99.
    expected.resize(32, 0.0f);
    EXPECT_EQ(registers(Shader::Vertex, "vShakeParams", 32), expected);
    tech->endPass();
    tech->end();
}

TEST_F(EffectUploads, InstanceValuesGoStraightIntoThePassesShaderConstants)
{
    std::vector<float> world = matrix(1.0f);
    float alpha = 0.75f;
    // The object keeps the address, not the numbers, so world and alpha must outlive the uploads.
    object.setInstance_mWorld(world.data(), 1);
    object.setInstance_fAlphaFactor(&alpha, 1);
    // vInstData stays unset (no data): its constant keeps what it has.
    ASSERT_TRUE(tech->begin(opaque));
    // Begun before the upload, since beginPass applies the effect's own constants and the instance
    // values have to come after them.
    tech->beginPass(0);
    // Read before the upload, to compare with the registers after it.
    const std::vector<float> instData = registers(Shader::Vertex, "vInstData", 4);
    // vSepia is used by the shader but not listed: the object has no slot for it.
    const std::vector<float> sepia = registers(Shader::Vertex, "vSepia", 4);
    newCalls();
    tech->setInstanceParams(opaque, &object);
    EXPECT_EQ(newCalls(), std::vector<std::string>{}); // nothing through the effect
    EXPECT_EQ(registers(Shader::Vertex, "mWorld", 16), world);
    EXPECT_EQ(registers(Shader::Pixel, "fAlphaFactor", 1), std::vector<float>{0.75f});
    EXPECT_EQ(registers(Shader::Vertex, "vInstData", 4), instData);
    EXPECT_EQ(registers(Shader::Vertex, "vSepia", 4), sepia);
    tech->endPass();

    // The second pass has no pixel shader: only the vertex shader's constants are written.
    std::ranges::copy(matrix(40.0f), world.begin()); // the slot keeps pointing at it
    // This change must not arrive: the registers still hold 0.75 after the second pass's upload.
    alpha = 0.5f;
    tech->beginPass(1);
    tech->setInstanceParams(opaque, &object);
    // The last argument selects the second pass's table, which belongs to another use of the
    // vertex shader.
    EXPECT_EQ(registers(Shader::Vertex, "mWorld", 16, 1), world);
    // Looked up in the first pass's table, as the second pass has no pixel shader table to ask.
    EXPECT_EQ(registers(Shader::Pixel, "fAlphaFactor", 1), std::vector<float>{0.75f});
    tech->endPass();
    tech->end();
}

TEST_F(EffectUploads, BatchesGatherEachEntrysOwnValues)
{
    // Each entry's values lie in memory of exactly their size, so that a read past them shows.
    EffectBinding second, third;
    // The further objects share the material, so they differ in their instance values alone.
    second.init(material.get());
    third.init(material.get());
    std::vector<float> worlds[3] = {matrix(0.0f), matrix(100.0f), matrix(200.0f)};
    std::vector<float> firstData = {1, 2, 3, 4, 5, 6, 7, 8};                // two elements
    std::vector<float> secondData = {9, 10, 11, 12};                        // one element fewer
    object.setInstance_mWorld(worlds[0].data(), 1);
    object.setInstance_vInstData(firstData.data(), 2);
    second.setInstance_mWorld(worlds[1].data(), 1);
    second.setInstance_vInstData(secondData.data(), 1);
    third.setInstance_mWorld(worlds[2].data(), 1);
    // Claims two elements without data; its part of the batch is expected to be zeros.
    third.setInstance_vInstData(nullptr, 2); // pointed at nothing
    const RenderQueue::Entry batch[3] = {{nullptr, &object}, {nullptr, &second}, {nullptr, &third}};

    ASSERT_TRUE(tech->begin(opaque));
    tech->beginPass(0);
    // The end is exclusive, so batch + 3 takes in all three entries.
    tech->setInstanceParamsArray(batch, batch + 3, opaque);
    std::vector<float> gatheredWorlds;
    for (const std::vector<float>& world : worlds)
        gatheredWorlds.insert(gatheredWorlds.end(), world.begin(), world.end());
    // One matrix per entry, back to back: 3 * 16 is 48 floats.
    EXPECT_EQ(registers(Shader::Vertex, "mWorld", 48), gatheredWorlds);
    // The first entry fixes the share at two float4, or 8 floats. The second fills half of its
    // share and the rest is zeroed; the third is zeroed whole.
    EXPECT_EQ(registers(Shader::Vertex, "vInstData", 24),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The size constants give the elements per entry, 1 matrix and 2 float4, not the total of the
    // batch.
    EXPECT_EQ(registers(Shader::Vertex, "mWorldSize", 1), std::vector<float>{1});
    EXPECT_EQ(registers(Shader::Vertex, "vInstDataSize", 1), std::vector<float>{2});

    // An entry with more elements than the first gives only as many as the first.
    std::vector<float> longer = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    second.setInstance_vInstData(longer.data(), 3);
    tech->setInstanceParamsArray(batch, batch + 2, opaque);
    // The second entry's third element, 28 to 31, is dropped so that each entry keeps a share of 8
    // floats.
    EXPECT_EQ(registers(Shader::Vertex, "vInstData", 16),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24, 25, 26, 27}));
    tech->endPass();
    tech->end();
}

TEST_F(EffectUploads, ABatchStopsAtItsBufferWithOneWarning)
{
    // 64 world matrices fill the 4096 bytes of a parameter's batch; the 65th does not fit.
    constexpr std::size_t fitting = EffectTech::maxBatchBytes / (16 * sizeof(float));
    // Sized at once, because the batch stores the objects' addresses and a growing vector would
    // move them.
    std::vector<EffectBinding> objects(fitting + 1);
    std::vector<std::vector<float>> worlds;
    std::vector<RenderQueue::Entry> batch;
    // Matrix i starts at 16 * i, so no two matrices share a value.
    for (std::size_t i = 0; i < objects.size(); ++i)
        worlds.push_back(matrix(float(i) * 16.0f));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i].init(material.get());
        objects[i].setInstance_mWorld(worlds[i].data(), 1);
        batch.push_back({nullptr, &objects[i]});
    }
    const auto warnings = [this] {
        // Counts over the whole log, so an unchanged number means that no warning was added.
        const std::vector<std::string> lines = log.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("WARNING") != std::string::npos; });
    };

    ASSERT_TRUE(tech->begin(opaque));
    tech->beginPass(0);
    tech->setInstanceParamsArray(batch.data(), batch.data() + batch.size(), opaque);
    EXPECT_EQ(warnings(), 1);
    // The entries that fit are still uploaded when the batch is cut short.
    EXPECT_EQ(registers(Shader::Vertex, "mWorld", 16), worlds[0]);
    // The same overflow again adds no second warning.
    tech->setInstanceParamsArray(batch.data(), batch.data() + batch.size(), opaque);
    EXPECT_EQ(warnings(), 1);
    // A batch that fits is gathered whole and warns no more.
    tech->setInstanceParamsArray(batch.data() + 1, batch.data() + fitting + 1, opaque);
    // Entries 1 to 64 are exactly 64 matrices. Starting with worlds[1] proves that this batch was
    // uploaded and not the earlier one left in place.
    EXPECT_EQ(registers(Shader::Vertex, "mWorld", 16), worlds[1]);
    EXPECT_EQ(warnings(), 1);
    tech->endPass();
    tech->end();
}

TEST_F(EffectUploads, MaxInstanceElementsIsTheLargestSetSlot)
{
    // Before a setter is called the slots count as empty, which gives 0.
    EXPECT_EQ(tech->maxInstanceElements(&object, opaque), 0u);
    std::vector<float> world = matrix(0.0f);
    // Twelve floats make the three float4 elements set below.
    std::vector<float> data(12, 1.0f);
    object.setInstance_mWorld(world.data(), 1);
    object.setInstance_vInstData(data.data(), 3);
    // The larger of 1 for mWorld and 3 for vInstData, not their sum.
    EXPECT_EQ(tech->maxInstanceElements(&object, opaque), 3u);
    // The same object gives 0 for a pass type the variant does not have.
    EXPECT_EQ(tech->maxInstanceElements(&object, shadowcast), 0u);
}

TEST_F(EffectUploads, AnnotationsReadByTypeOrGiveZero)
{
    struct Case {
        const char* name;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // fade shows that the types are converted separately: 0.5 is cut to 0 as an int yet is true as
    // a bool. label and missing give zero for all three.
    for (const Case& c : {Case{"layers", 3, 3.0f, true}, Case{"fade", 0, 0.5f, true},
                          Case{"instanced", 1, 1.0f, true}, Case{"label", 0, 0.0f, false},
                          Case{"missing", 0, 0.0f, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tech->getAnnotationInt(c.name, opaque), c.asInt);
        EXPECT_EQ(tech->getAnnotationFloat(c.name, opaque), c.asFloat);
        EXPECT_EQ(tech->getAnnotationBool(c.name, opaque), c.asBool);
    }
}

TEST_F(EffectUploads, BindingsDescribeEachUsedParameter)
{
    // A single technique, so index 1 below is out of range and must count no bindings.
    ASSERT_EQ(EffectTechView(*tech).techCount(), 1u);
    EXPECT_EQ(tech->getBindingCount(0, FxScopeGlobal), 4u);   // mViewProj vAmbient fTime tShadowMap
    EXPECT_EQ(tech->getBindingCount(0, FxScopeMaterial), 4u); // tAlbedo vShakeParams vMatProp vMatProp2
    EXPECT_EQ(tech->getBindingCount(0, FxScopeInstance), 4u); // mWorld vInstData vSepia fAlphaFactor
    EXPECT_EQ(tech->getBindingCount(1, FxScopeGlobal), 0u);

    struct Case {
        // The position among the instance bindings; 2 is vSepia, which the cases leave out.
        std::uint32_t index;
        const char* name;
        std::uint16_t elements;
        bool vertex, pixel, vertexSize, secondPassPixel;
    };
    // elements is the declared array length, 4 and 16 here, and 0 for a parameter that is no
    // array. A vertex size constant goes with the two arrays.
    for (const Case& c : {Case{0, "mWorld", 4, true, false, true, false},
                          Case{1, "vInstData", 16, true, false, true, false},
                          Case{3, "fAlphaFactor", 0, false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        EffectTech::Binding binding{};
        tech->getBinding(binding, 0, FxScopeInstance, c.index);
        // idIndex points into the scope's list of ids and is not itself a parameter id.
        EXPECT_EQ(EffectTechView(*tech).ids(FxScopeInstance)[binding.idIndex], FxParams::idByName(c.name));
        EXPECT_EQ(binding.elements, c.elements);
        EXPECT_EQ(binding.vsConst[0] != nullptr, c.vertex);
        EXPECT_EQ(binding.psConst[0] != nullptr, c.pixel);
        EXPECT_EQ(binding.vsSize[0] != nullptr, c.vertexSize);
        // The second pass has no pixel shader, so even fAlphaFactor has no pixel constant there.
        EXPECT_EQ(binding.psConst[1] != nullptr, c.secondPassPixel);
        // The technique has two passes; the entry for a third stays null.
        EXPECT_EQ(binding.vsConst[2], nullptr);
    }
}

} // namespace
