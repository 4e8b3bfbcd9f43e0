// The shader flag registry: lookups by name and code, and global flags following console variables.

#include "core/cvar_registry.h"
#include "render/shaders/fx_flags.h"
#include "tests/render/effects/effect_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// What the registry should hold for one flag. The values pair the code stored in a flag's state
// with the text used for it in console variables.
struct FlagRow {
    std::uint32_t id;
    const char* name;
    std::uint32_t kind;
    std::vector<std::pair<std::uint16_t, const char*>> values;
};

// A separate copy of the registry's contents, so a changed id, kind or code in the registry fails
// here. Codes need not start at 0, and one text can have different codes in different flags:
// "FROM_HEIGHTMAPR" is 0 for USE_SPECULAR but 1 for USE_PARALLAX, so a value can be looked up only
// together with its flag.
const FlagRow registryRows[] = {
    {0, "SHADER_VERSION", 0, {{1, "11"}, {2, "20"}, {3, "30"}}},
    {1, "LOD_NUM", 2, {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}}},
    {2, "SIMPLE_MODELS", 0, {{1, "true"}}},
    {3, "BLUR_FILTER", 2, {{1, "SIMPLE_FILTERx4"}, {2, "POISSON_FILTERx8"}}},
    {4, "DEBUG_LOD_NUM", 2, {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}}},
    {5, "WITH_SHADOWMAP", 1, {{1, "true"}}},
    {6, "USE_NORMALMAP", 1, {{1, "true"}}},
    {7, "USE_SPECULAR", 1, {{0, "FROM_HEIGHTMAPR"}, {1, "FROM_NORMALMAPA"}}},
    {8, "USE_GLOSS", 1, {{0, "FROM_DIFFUSEA"}, {1, "FROM_HEIGHTMAPB"}}},
    {9, "SIMPLE_STATICS", 0, {{1, "true"}}},
    {10, "USE_PARALLAX", 1, {{0, "FROM_DIFFUSEA"}, {1, "FROM_HEIGHTMAPR"}}},
    {11, "NO_ALPHA", 1, {{1, "true"}}},
    {12, "USE_DEPTH_TEXTURE", 0, {{1, "true"}}},
    {13, "ANIMATION_TYPE", 2, {{0, "RIGID"}, {1, "SKINED"}}},
    {14, "PLANT_TYPE", 1, {{0, "SPRITE"}, {1, "SOLID"}, {2, "GRASS"}}},
    {15, "AS_PLANT", 1, {{1, "true"}}},
    {16, "TEXTURE_ANIMATION", 1, {{1, "true"}}},
    {17, "GLOBAL_ATTENUATION", 0, {{1, "true"}}},
    {18, "QUALITY", 1, {{0, "low"}, {1, "medium"}, {2, "high"}}},
    {19, "MATERIAL_FEATURE", 1, {{1, "AS_GLASS"}}},
    {20, "INSTANCE_FEATURE", 2, {{1, "AS_SOLID"}}},
    {21, "USE_VERTEXCOLOR", 1, {{1, "true"}}},
    {22, "VERTEX_PACKED", 1, {{1, "LAND_PACKED"}}},
    {23, "BLENDED", 1, {{1, "true"}}},
    {24, "LIGHT_TYPE", 1, {{0, "POINT_LIGHT"}, {1, "OMNI_LIGHT"}}},
    {25, "POSTEFFECT_BLUR", 2, {{1, "true"}}},
    {26, "POSTEFFECT_DOF", 2, {{1, "true"}}},
    {27, "POSTEFFECT_SEPIA", 2, {{1, "true"}}},
    {28, "SOFT_PARTICLES", 0, {{1, "true"}}},
    {29, "VERTEX_FOG", 0, {{1, "true"}}},
    {30, "HAZE", 2, {{1, "true"}}},
};

TEST(FxFlagRegistry, EveryRowIsFoundByIdAndNameWithItsValuesBothWays)
{
    // Equal counts make a flag that was added to the registry but not to the table fail as well.
    ASSERT_EQ(std::size(registryRows), FxFlags::count);
    for (const FlagRow& row : registryRows) {
        SCOPED_TRACE(row.name);
        const FxFlagDesc* flag = FxFlags::byName(row.name);
        // Both lookups must return the same descriptor, not equal copies. Two misses would also
        // compare equal, hence the null check after it.
        ASSERT_EQ(flag, FxFlags::byId(row.id));
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->id, row.id);
        EXPECT_EQ(flag->kind, row.kind);
        // With the counts equal and each listed value found, the flag cannot have a value that the
        // table lacks.
        ASSERT_EQ(flag->valueCount, row.values.size());
        for (const auto& [code, name] : row.values) {
            EXPECT_STREQ(FxFlags::valueName(*flag, code), name);
            EXPECT_EQ(FxFlags::valueCode(*flag, name), code);
        }
        EXPECT_EQ(FxFlags::valueName(*flag, FxFlags::notSet), nullptr);
    }
}

TEST(FxFlagRegistry, MissesAreNullOrNotSetAndNamesAreCaseSensitive)
{
    EXPECT_EQ(FxFlags::byName("shader_version"), nullptr);
    // This is the text written into a variable for an unset flag, not the name of a flag.
    EXPECT_EQ(FxFlags::byName("not_used"), nullptr);
    // The ids run from 0 to 30, so 31 is the first one past the end.
    EXPECT_EQ(FxFlags::byId(31), nullptr);
    EXPECT_EQ(FxFlags::globalState(31), nullptr);
    EXPECT_EQ(FxFlags::valueCode(*FxFlags::byId(FxFlags::SIMPLE_MODELS), "TRUE"), FxFlags::notSet);
    // ANIMATION_TYPE has the codes 0 and 1 only.
    EXPECT_EQ(FxFlags::valueName(*FxFlags::byId(FxFlags::ANIMATION_TYPE), 2), nullptr);
}

// Global flags with console variables bound, over two effects of which only one pins
// SHADER_VERSION; the records the shader cache gains show which effects were compiled again.
class FxFlagBinding : public EffectFixture {
protected:
    // Compiles both effects once, so that a later flag change has something to compile again. One
    // depends on SHADER_VERSION and the other on SIMPLE_MODELS, which lets a test see that a
    // change of one flag leaves the other effect alone.
    FxFlagBinding()
    {
        files({{"pinned.lfx", lfx("SHADER_VERSION", "", "compile pinned ();")},
               {"free.lfx", lfx("SIMPLE_MODELS", "", "compile free ();")}});
        for (Effect* effect : {Effect::getEffect("pinned"), Effect::getEffect("free")}) {
            std::int32_t handle = -1;
            EXPECT_TRUE(effect->compileTech(handle, true));
        }
        // The result is dropped on purpose: it clears away the records of these first
        // compilations, so a test's first look shows only what the test caused.
        recompiled();
    }

    // The effects compiled since the last look, by the pin defines they were compiled with. The
    // cache is emptied at each look, so that a compilation is never a hit of an earlier one.
    std::vector<Defines> recompiled()
    {
        // The records have to be read before the cache is cleared, since clearing removes them.
        // Looking therefore also resets: a second look right after gives an empty list.
        std::vector<Defines> defines;
        for (const CacheRecord& record : cacheRecords())
            defines.push_back(record.defines);
        EffectTech::clearShaderCache();
        manager.refreshArchive("Data");
        return defines;
    }

    static CVar* variable(const char* name, int type, const char* text)
    {
        return cvarRegister(name, type, text, 0, "bound to a shader flag");
    }
};

TEST_F(FxFlagBinding, BindingAppliesTheVariableAtOnceAndReloadsOnlyThePinnedEffects)
{
    CVar* version = variable("r_shaderVersion", CVarInt, "30");
    // Binding takes over the variable's present text without waiting for a change: "30" is code 3.
    // Only the effect pinned to this flag is compiled again, already with the new code among its
    // defines.
    FxFlags::bindCVar(FxFlags::SHADER_VERSION, version);
    EXPECT_EQ(FxFlags::globalState(FxFlags::SHADER_VERSION)->code, 3);
    EXPECT_EQ(recompiled(), (std::vector<Defines>{{{FxFlags::SHADER_VERSION, 3}}}));

    // Once bound, a change of the variable reaches the flag by itself: "20" is code 2, and the
    // pinned effect is compiled once more.
    version->setFromString("20", false);
    EXPECT_EQ(FxFlags::globalState(FxFlags::SHADER_VERSION)->code, 2);
    EXPECT_EQ(recompiled().size(), 1u);

    FxFlags::setGlobalFlag(FxFlags::SHADER_VERSION, 2);
    EXPECT_TRUE(recompiled().empty()) << "the code it already has";
}

TEST_F(FxFlagBinding, ABooleanVariableSetsAndUnsetsASwitch)
{
    // A true boolean stands for the flag's only value, "true" with code 1. False has no code of
    // its own and unsets the flag.
    CVar* simple = variable("r_simpleModels", CVarBool, "true");
    FxFlags::bindCVar(FxFlags::SIMPLE_MODELS, simple);
    EXPECT_EQ(FxFlags::globalState(FxFlags::SIMPLE_MODELS)->code, 1);
    EXPECT_EQ(recompiled().size(), 1u);

    simple->setFromString("false", false);
    EXPECT_EQ(FxFlags::globalState(FxFlags::SIMPLE_MODELS)->code, FxFlags::notSet);
    // Unsetting is a change too: the effect has to be compiled without the define.
    EXPECT_EQ(recompiled().size(), 1u);

    // The binding works both ways. The write into the variable must not disturb the flag, which
    // still has code 1 afterwards.
    FxFlags::setGlobalFlag(FxFlags::SIMPLE_MODELS, 1);
    EXPECT_EQ(simple->value.boolean, 1) << "the flag's value written back into the variable";
    EXPECT_EQ(FxFlags::globalState(FxFlags::SIMPLE_MODELS)->code, 1);
}

TEST_F(FxFlagBinding, AnUnknownTextUnsetsTheFlagAndIsRewrittenAsNotUsed)
{
    // "false" is a valid text for a boolean variable, but in a string variable it is looked up
    // among the flag's value names, where only "true" exists.
    CVar* simple = variable("r_simpleModelsText", CVarString, "false");
    FxFlags::bindCVar(FxFlags::SIMPLE_MODELS, simple);
    EXPECT_EQ(simple->stringValue, "false") << "the flag was not set: nothing changes, nothing is written";

    simple->setFromString("true", false);
    ASSERT_EQ(FxFlags::globalState(FxFlags::SIMPLE_MODELS)->code, 1);
    // The same text as at the start, but now the flag was set. It changes to unset, and that
    // change is written back, replacing "false" with "not_used".
    simple->setFromString("false", false);
    EXPECT_EQ(FxFlags::globalState(FxFlags::SIMPLE_MODELS)->code, FxFlags::notSet);
    EXPECT_EQ(simple->stringValue, "not_used");
}

// LOD_NUM has kind 2 in the table above, while the flags bound in the other tests have kind 0. For
// it the binding goes one way only, from the flag to the variable.
TEST_F(FxFlagBinding, AVariableBoundToAnInstanceFlagIsWrittenButNotFollowed)
{
    CVar* lod = variable("r_lod", CVarString, "2");
    FxFlags::bindCVar(FxFlags::LOD_NUM, lod);
    EXPECT_EQ(FxFlags::globalState(FxFlags::LOD_NUM)->code, FxFlags::notSet);

    // Setting the flag directly still works and is written into the variable. The variable's later
    // change to "1" does not come back, so the code stays 3.
    FxFlags::setGlobalFlag(FxFlags::LOD_NUM, 3);
    EXPECT_EQ(lod->stringValue, "3");
    lod->setFromString("1", false);
    EXPECT_EQ(FxFlags::globalState(FxFlags::LOD_NUM)->code, 3);
}

TEST_F(FxFlagBinding, InitDropsTheBindings)
{
    CVar* version = variable("r_shaderVersion2", CVarString, "11");
    FxFlags::bindCVar(FxFlags::SHADER_VERSION, version);
    ASSERT_EQ(FxFlags::globalState(FxFlags::SHADER_VERSION)->code, 1);
    // Resets the flag's code and forgets its variable. The variable itself lives on, so the change
    // to "30" after this shows that it no longer reaches the flag.
    FxFlags::init();
    EXPECT_EQ(FxFlags::globalState(FxFlags::SHADER_VERSION)->code, FxFlags::notSet);
    EXPECT_EQ(FxFlags::globalState(FxFlags::SHADER_VERSION)->cvar, nullptr);
    version->setFromString("30", false);
    EXPECT_EQ(FxFlags::globalState(FxFlags::SHADER_VERSION)->code, FxFlags::notSet);
}

} // namespace
