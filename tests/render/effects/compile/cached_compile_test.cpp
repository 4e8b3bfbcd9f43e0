// The effect of one compilation through the shader cache in a folder archive "Data": a miss compiles
// and appends one record, the same key hits without the compiler, records of other sources stay
// apart, a record the effect reader refuses is dropped and compiled again.

#include "platform/d3dx9/d3dx9_test.h"
#include "platform/win32/path_translation.h"
#include "render/effects/compile/cached_compile.h"
#include "render/effects/compile/shader_cache.h"
#include "tests/render/support/render_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string source = "float4 tint;\n"
                           "technique Opaque { pass P0 {} }\n"
                           "#ifdef INSTANCING\ntechnique Shadowcast { pass P0 {} }\n#endif\n";

class VariantEffect : public ::testing::Test {
protected:
    VariantEffect()
    {
        std::filesystem::current_path(folder.path());
        folder.makeFolder("data");
        EXPECT_TRUE(manager.mount("filesystem", "Data"));
        d3dx9_test::resetCounts();
    }

    // Creates the effect and releases it; true when there was one.
    bool create(const char* effectName, std::vector<EffectDefine> defines, const char* sourceName = nullptr)
    {
        ID3DXEffect* effect = createVariantEffect({source, sourceName}, defines.data(),
                                                  std::uint32_t(defines.size()), effectName, nullptr);
        if (effect)
            effect->Release();
        return effect != nullptr;
    }

    // A line of the log begins with the text.
    bool logged(const std::string& start) const
    {
        for (const std::string& line : log.messages()) {
            if (line.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }

    std::string cache() const { return folder.read("data/shaders.cache"); }
    std::string recordName(std::size_t offset) const { return cache().c_str() + offset; }

    CurrentDirectoryGuard directory;
    TempFolder folder;
    LogCapture log;
    render_testing::DeviceGlobals device;
    VFS::VFSManager manager;
};

TEST_F(VariantEffect, MissAppendsOneRecordThatTheSameKeyHits)
{
    ASSERT_TRUE(create("lit+INSTANCING", {{3, 1}, {0, 2}}));
    EXPECT_EQ(d3dx9_test::compilations(), 1u);
    const std::string file = cache();
    ASSERT_GT(file.size(), ShaderCache::headerSize);
    std::uint32_t flag = 0, dataSize = 0;
    std::memcpy(&flag, file.data() + 128, 4);
    std::memcpy(&dataSize, file.data() + 260, 4);
    EXPECT_EQ(recordName(0), "lit+INSTANCING");
    EXPECT_EQ(flag, 0u); // sorted before writing
    EXPECT_EQ(file.size(), ShaderCache::headerSize + dataSize);

    ASSERT_TRUE(create("lit+INSTANCING", {{0, 2}, {3, 1}}));
    EXPECT_EQ(d3dx9_test::compilerCreations(), 1u);
    EXPECT_EQ(cache(), file);

    for (const auto& [name, defines] : std::vector<std::pair<const char*, std::vector<EffectDefine>>>{
             {"lit", {{0, 2}, {3, 1}}}, {"lit+INSTANCING", {{0, 2}}}, {"lit+INSTANCING", {{0, 2}, {3, 1}, {5, 0}}}}) {
        SCOPED_TRACE(name);
        const unsigned before = d3dx9_test::compilations();
        ASSERT_TRUE(create(name, defines));
        EXPECT_EQ(d3dx9_test::compilations(), before + 1);
    }
}

TEST_F(VariantEffect, OtherSourcesKeepRecordsOfTheirOwn)
{
    ASSERT_TRUE(create("plants", {{0, 2}}));
    const std::size_t first = cache().size();
    ASSERT_TRUE(create("plants", {{0, 2}}, "shadowcast"));
    EXPECT_EQ(d3dx9_test::compilations(), 2u);
    EXPECT_EQ(recordName(0), "plants");
    EXPECT_EQ(recordName(first), "plants|shadowcast");
    // A source name too long for a record name compiles without the cache.
    const std::string before = cache();
    ASSERT_TRUE(create("plants", {{0, 2}}, std::string(64, 's').c_str()));
    EXPECT_EQ(d3dx9_test::compilations(), 3u);
    EXPECT_EQ(cache(), before);
}

TEST_F(VariantEffect, RefusedRecordIsDroppedAndCompiledAgain)
{
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const EffectDefine defines[] = {{0, 2}};
    const auto damaged = ShaderCache::encode("lit", defines, 1, garbage);
    const auto other = ShaderCache::encode("other", nullptr, 0, garbage);
    std::string file(damaged.begin(), damaged.end());
    file.append(other.begin(), other.end());
    folder.write("data/shaders.cache", file);
    manager.refreshArchive("Data");

    ASSERT_TRUE(create("lit", {{0, 2}}));
    EXPECT_EQ(d3dx9_test::compilations(), 1u);
    EXPECT_EQ(recordName(0), "other");
    EXPECT_EQ(recordName(other.size()), "lit");
    EXPECT_TRUE(logged("Effect: cached lit refused, compiling again: "));
}

TEST_F(VariantEffect, LookupsFollowTheFileAfterItChanges)
{
    ASSERT_TRUE(create("lit", {{0, 2}}));
    ASSERT_TRUE(create("lit", {{0, 2}}));
    EXPECT_EQ(d3dx9_test::compilations(), 1u);

    // Emptied by this process: the record is gone, however its lookup was kept.
    ShaderCache::clear(ShaderCache::fileName);
    ASSERT_TRUE(create("lit", {{0, 2}}));
    EXPECT_EQ(d3dx9_test::compilations(), 2u);
    const std::string lit = cache();

    // Rewritten by someone else after a hit: a key the old file did not have is found in the new one
    // (the effect reader refuses its bytes, which shows they were read).
    ASSERT_TRUE(create("lit", {{0, 2}}));
    EXPECT_EQ(d3dx9_test::compilations(), 2u);
    const std::uint8_t data[] = {1};
    const EffectDefine defines[] = {{0, 2}};
    const auto refused = ShaderCache::encode("plants", defines, 1, data);
    folder.write("data/shaders.cache", lit + std::string(refused.begin(), refused.end()));
    manager.refreshArchive("Data");
    ASSERT_TRUE(create("plants", {{0, 2}}));
    EXPECT_TRUE(logged("Effect: cached plants refused, compiling again: "));
    EXPECT_EQ(d3dx9_test::compilations(), 3u);
    ASSERT_TRUE(create("lit", {{0, 2}}));
    EXPECT_EQ(d3dx9_test::compilations(), 3u);
}

// The compiler's error text ends with a line feed: its log line is whole, with no empty line after it.
TEST_F(VariantEffect, CompileErrorIsLoggedAsOneLine)
{
    const std::vector<EffectDefine> none;
    EXPECT_EQ(createVariantEffect({"float4 broken", nullptr}, none.data(), 0, "broken", nullptr), nullptr);
    EXPECT_THAT(log.lines(), testing::ElementsAre(testing::AllOf(
                                 testing::HasSubstr("\tERROR\tEffect: failed to create compiler broken with: "),
                                 testing::Not(testing::EndsWith(": ")))));
}

} // namespace
