// How much of the shader cache file lookups read, counted through the file system's file: once a run
// has copied the file, its misses and hits read none of it (its appends go into the copy); a file that
// someone else changed between two lookups is read afresh, and its new records are found.

#include "platform/d3dx9/d3dx9_test.h"
#include "render/effects/compile/cached_compile.h"
#include "render/effects/compile/shader_cache.h"
#include "render/effects/compile/shader_cache_index.h"
#include "tests/render/effects/compile/read_counting_archive.h"
#include "tests/render/support/render_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string source = "float4 tint;\ntechnique Opaque { pass P0 {} }\n";

// The variant "lit" with the define (0, code).
std::vector<EffectDefine> variant(std::uint16_t code)
{
    return {{0, code}};
}

class ShaderCacheReads : public ::testing::Test {
protected:
    ShaderCacheReads()
    {
        std::filesystem::current_path(folder.path());
        folder.makeFolder("data");
        manager.registerType(read_counting_archive::type());
        EXPECT_TRUE(manager.mount("counted folder", "Data"));
        ShaderCache::forgetIndex();
        d3dx9_test::resetCounts();
    }

    // The variant's effect through the cache; the bytes of the cache file that took.
    std::uint64_t create(std::uint16_t code)
    {
        read_counting_archive::resetBytesRead();
        const std::vector<EffectDefine> defines = variant(code);
        ID3DXEffect* effect = createVariantEffect({source, nullptr}, defines.data(), 1, "lit", nullptr);
        EXPECT_NE(effect, nullptr) << code;
        if (effect)
            effect->Release();
        return read_counting_archive::bytesRead();
    }

    std::string cache() const { return folder.read("data/shaders.cache"); }

    // The record of the variant holding the compiled bytes of the cache's first record, so that it is
    // of the same size as that one.
    std::string recordLikeTheFirst(std::uint16_t code) const
    {
        const std::string file = cache();
        std::uint32_t dataSize = 0;
        std::memcpy(&dataSize, file.data() + ShaderCache::headerSize - 4, 4);
        const auto* data = reinterpret_cast<const std::uint8_t*>(file.data()) + ShaderCache::headerSize;
        const std::vector<EffectDefine> defines = variant(code);
        const std::vector<std::uint8_t> record = ShaderCache::encode("lit", defines.data(), 1, {data, dataSize});
        return {record.begin(), record.end()};
    }

    CurrentDirectoryGuard directory;
    TempFolder folder;
    LogCapture log;
    render_testing::DeviceGlobals device;
    VFS::VFSManager manager;
};

TEST_F(ShaderCacheReads, OnceTheFileIsCopiedMissesAndHitsReadNoneOfIt)
{
    create(1);
    create(2);
    ShaderCache::forgetIndex(); // as at the start of the next run
    EXPECT_EQ(create(1), cache().size()) << "the first lookup copies the file";
    for (std::uint16_t code = 3; code <= 8; ++code)
        EXPECT_EQ(create(code), 0u) << "miss " << code << ": the copy takes the record as it is written";
    EXPECT_EQ(d3dx9_test::compilations(), 8u);
    for (std::uint16_t code = 1; code <= 8; ++code)
        EXPECT_EQ(create(code), 0u) << "hit " << code;
    EXPECT_EQ(d3dx9_test::compilations(), 8u);
}

TEST_F(ShaderCacheReads, RecordsOfALargeFileAndItsAppendsReadBackWhole)
{
    // Records of many sizes, megabytes of them before and after the appends, so that the copy takes
    // them in many blocks.
    const auto dataOf = [](std::uint16_t code) {
        return std::vector<std::uint8_t>(200 + code % 700, std::uint8_t(code));
    };
    const auto recordOf = [&](std::uint16_t code) {
        const std::vector<EffectDefine> defines = variant(code);
        return ShaderCache::encode("lit", defines.data(), 1, dataOf(code));
    };
    constexpr std::uint16_t written = 3000, appended = 3000;
    std::string file;
    for (std::uint16_t code = 0; code < written; ++code) {
        const std::vector<std::uint8_t> record = recordOf(code);
        file.append(record.begin(), record.end());
    }
    folder.write("data/shaders.cache", file);
    VFS::VFSManager::refreshArchive("Data");
    const VFS::FileRef cache = VFS::VFSManager::getLastFile(ShaderCache::fileName, VFS::VFSManager::kByNameOrPath);
    ASSERT_TRUE(cache);

    const auto expectRecord = [&](std::uint16_t code) {
        const std::vector<EffectDefine> defines = variant(code);
        const std::optional record = ShaderCache::lookup(cache, "lit", defines.data(), 1);
        ASSERT_TRUE(record) << code;
        EXPECT_TRUE(std::ranges::equal(record->data, dataOf(code))) << code;
    };
    read_counting_archive::resetBytesRead();
    expectRecord(0);
    EXPECT_EQ(read_counting_archive::bytesRead(), file.size());
    for (std::uint16_t code = written; code < written + appended; ++code) {
        const std::vector<EffectDefine> defines = variant(code);
        ASSERT_FALSE(ShaderCache::lookup(cache, "lit", defines.data(), 1)) << code;
        ASSERT_TRUE(ShaderCache::append(ShaderCache::fileName, recordOf(code), ShaderCache::damagedTail(cache)));
    }
    for (std::uint16_t code = 0; code < written + appended; code += 7)
        expectRecord(code);
    expectRecord(written + appended - 1);
    EXPECT_EQ(read_counting_archive::bytesRead(), file.size()) << "nothing read after the first lookup";
}

TEST_F(ShaderCacheReads, RecordAppendedAfterADamagedTailIsFoundByTheSameRun)
{
    create(1);
    const std::string whole = cache();
    std::ofstream(folder.path() / "data/shaders.cache", std::ios::binary | std::ios::app) << std::string(100, 'x');

    // The next run cuts the tail off before appending, and keeps the record appended.
    ShaderCache::forgetIndex();
    EXPECT_EQ(create(2), whole.size() + 100);
    EXPECT_EQ(create(2), 0u);
    EXPECT_EQ(create(1), 0u);
    EXPECT_EQ(d3dx9_test::compilations(), 2u);
    const std::string healed = cache();
    EXPECT_EQ(ShaderCache::wholeRecordsEnd({reinterpret_cast<const std::uint8_t*>(healed.data()), healed.size()}),
              healed.size())
        << "the tail is gone";
}

struct ChangeRow {
    const char* what;
    // Changes the file, which holds the records of variants 1 and 2, so that it has the given record
    // of variant 9 (of the size of the first).
    std::function<void(const TempFolder&, const std::string& file, const std::string& record)> change;
};

TEST_F(ShaderCacheReads, FileChangedBySomeoneElseIsReadAfresh)
{
    const auto writeInPlace = [](const TempFolder& folder, const std::string& bytes) {
        folder.write("data/shaders.cache", bytes);
    };
    const ChangeRow rows[] = {
        {"grown by another writer",
         [](const TempFolder& folder, const std::string&, const std::string& record) {
             std::ofstream(folder.path() / "data/shaders.cache", std::ios::binary | std::ios::app) << record;
         }},
        {"replaced by a file of the same size renamed into its place",
         [](const TempFolder& folder, const std::string& file, const std::string& record) {
             folder.write("data/shaders.new", record + file.substr(record.size()));
             std::filesystem::rename(folder.path() / "data/shaders.new", folder.path() / "data/shaders.cache");
         }},
        {"emptied and written shorter in place",
         [&](const TempFolder& folder, const std::string&, const std::string& record) {
             writeInPlace(folder, record);
         }},
        {"emptied and written longer in place",
         [&](const TempFolder& folder, const std::string& file, const std::string& record) {
             writeInPlace(folder, record + file);
         }},
    };
    for (const ChangeRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(folder.path() / "data/shaders.cache");
        ShaderCache::forgetIndex();
        d3dx9_test::resetCounts();
        create(1);
        create(2);
        create(2); // the kept copy now holds both records
        ASSERT_EQ(d3dx9_test::compilations(), 2u);

        row.change(folder, cache(), recordLikeTheFirst(9));
        // All of it, besides what lay behind the copy, which the lookup looked at before the change showed.
        EXPECT_GE(create(9), cache().size());
        EXPECT_EQ(d3dx9_test::compilations(), 2u) << "the record of variant 9 is found";
    }
}

} // namespace
