// Runs over a shader cache file damaged between runs: the run that finds the damage compiles only the
// variants whose records it lost and cuts a damaged tail off before appending, so that the runs after
// it hit every variant and leave the file as it is.

#include "platform/d3dx9/d3dx9_test.h"
#include "render/effects/compile/cached_compile.h"
#include "render/effects/compile/shader_cache_index.h"
#include "tests/render/effects/effect_fixture.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Variant {
    const char* name;
    std::vector<EffectDefine> defines;
};

const Variant variants[] = {{"lit", {{0, 2}}}, {"lit+INSTANCING", {{3, 1}, {0, 2}}}, {"plants", {}}};
constexpr std::size_t variantCount = std::size(variants);

const std::string source = "float4 tint;\n"
                           "technique Opaque { pass P0 {} }\n"
                           "#ifdef INSTANCING\ntechnique Shadowcast { pass P0 {} }\n#endif\n";

// The undamaged file: one record per variant, in the order of variants.
struct CacheFile {
    std::string bytes;
    std::size_t offsets[variantCount + 1]; // of each record, then the file's end

    std::string record(std::size_t i) const { return bytes.substr(offsets[i], offsets[i + 1] - offsets[i]); }
};

void setDataSize(std::string& file, std::size_t recordOffset, std::uint32_t dataSize)
{
    char bytes[4];
    std::memcpy(bytes, &dataSize, 4);
    file.replace(recordOffset + ShaderCache::headerSize - 4, 4, bytes, 4);
}

// The effect reader refuses the record's data.
void refuseData(std::string& file, std::size_t recordOffset)
{
    file.replace(recordOffset + ShaderCache::headerSize, 4, 4, '\0');
}

struct DamageRow {
    const char* what;
    std::function<std::string(CacheFile)> damage;
    std::vector<std::size_t> recompiled;     // the variants compiled again, in order
    std::size_t dropped;                     // the damaged tail's bytes, 0 when the file has none
    std::optional<std::size_t> refused = {}; // the variant whose record the effect reader refuses
};

class ShaderCacheDamage : public EffectFixture {
protected:
    // One run of the program: a fresh look at the file, then every variant's effect. The compilations
    // it took.
    unsigned run()
    {
        ShaderCache::forgetIndex();
        VFS::VFSManager::refreshArchive("Data");
        d3dx9_test::resetCounts();
        for (const Variant& variant : variants) {
            ID3DXEffect* effect = createVariantEffect({source, nullptr}, variant.defines.data(),
                                                      std::uint32_t(variant.defines.size()), variant.name, nullptr);
            EXPECT_NE(effect, nullptr) << variant.name;
            if (effect)
                effect->Release();
        }
        return d3dx9_test::compilations();
    }

    std::string cache() const { return folder.read("data/shaders.cache"); }

    // The cache file holds these bytes (compared whole, so that a failure does not print them).
    void expectCache(const std::string& expected, const std::string& when) const
    {
        const std::string file = cache();
        EXPECT_EQ(file.size(), expected.size()) << when;
        EXPECT_TRUE(file == expected) << when;
    }

    // The "WARNING" lines about dropped bytes.
    std::vector<std::string> dropWarnings() const
    {
        std::vector<std::string> found;
        const std::vector<std::string> lines = log.lines(), messages = log.messages();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find("\tWARNING\t") != std::string::npos && messages[i].starts_with("Effect: dropped "))
                found.push_back(messages[i]);
        }
        return found;
    }
};

TEST_F(ShaderCacheDamage, RunAfterTheDamageCompilesWhatWasLostAndLaterRunsHitEverything)
{
    ASSERT_EQ(run(), variantCount);
    CacheFile whole{cache(), {}};
    for (std::size_t i = 0; i < variantCount; ++i) {
        const std::optional record = ShaderCache::recordAt(
            {reinterpret_cast<const std::uint8_t*>(whole.bytes.data()), whole.bytes.size()}, whole.offsets[i]);
        ASSERT_TRUE(record);
        whole.offsets[i + 1] = record->end();
    }
    ASSERT_EQ(whole.offsets[variantCount], whole.bytes.size());
    const std::size_t last = whole.offsets[variantCount - 1];
    const std::size_t lastSize = whole.bytes.size() - last;

    const DamageRow rows[] = {
        {"last record's header cut short", [&](const CacheFile& file) { return file.bytes.substr(0, last + 200); },
         {2}, 200},
        {"file cut inside the last record's data",
         [](const CacheFile& file) { return file.bytes.substr(0, file.bytes.size() - 5); }, {2}, lastSize - 5},
        // Reaches 100 bytes into whatever is appended behind it.
        {"last record's data size reaching past the end",
         [&](CacheFile file) {
             setDataSize(file.bytes, last, std::uint32_t(lastSize - ShaderCache::headerSize + 100));
             return file.bytes;
         },
         {2}, lastSize},
        {"last record's data size 0xFFFFFFF0",
         [&](CacheFile file) {
             setDataSize(file.bytes, last, 0xFFFFFFF0u);
             return file.bytes;
         },
         {2}, lastSize},
        {"record in the middle with a name without its zero",
         [](CacheFile file) {
             file.bytes.replace(file.offsets[1], ShaderCache::nameSize, ShaderCache::nameSize, 'x');
             return file.bytes;
         },
         {1}, 0},
        {"first record's header cut short", [](const CacheFile& file) { return file.bytes.substr(0, 200); },
         {0, 1, 2}, 200},
        // The refused record is rewritten away, and the damaged tail with it.
        {"first record refused, file cut inside the last record's data",
         [](CacheFile file) {
             refuseData(file.bytes, 0);
             return file.bytes.substr(0, file.bytes.size() - 5);
         },
         {0, 2}, lastSize - 5, 0},
    };
    for (const DamageRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string damaged = row.damage(whole);
        folder.write("data/shaders.cache", damaged);
        const std::size_t warned = dropWarnings().size();

        EXPECT_EQ(run(), row.recompiled.size());
        std::string healed = damaged.substr(0, damaged.size() - row.dropped);
        if (row.refused)
            healed.erase(whole.offsets[*row.refused], whole.record(*row.refused).size());
        for (const std::size_t variant : row.recompiled)
            healed += whole.record(variant);
        expectCache(healed, "after the run that finds the damage");
        std::vector<std::string> expectedWarnings;
        if (row.dropped)
            expectedWarnings.push_back("Effect: dropped " + std::to_string(row.dropped) +
                                       " damaged bytes at the end of the shader cache data\\shaders.cache");
        const std::vector<std::string> all = dropWarnings();
        EXPECT_EQ(std::vector(all.begin() + std::ptrdiff_t(warned), all.end()), expectedWarnings);

        for (int later = 0; later < 2; ++later) {
            EXPECT_EQ(run(), 0u) << "later run " << later;
            expectCache(healed, "after later run " + std::to_string(later));
        }
        EXPECT_EQ(dropWarnings().size(), warned + expectedWarnings.size());
    }
}

} // namespace
