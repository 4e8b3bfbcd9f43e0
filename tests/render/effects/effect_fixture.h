#pragma once

// A fixture for effect tests: a log to read back, a virtual file system over effect files held in
// memory, fresh flag and parameter registries, a device and the shared effect pool to compile on,
// and a shader cache in the folder archive "Data" of a temporary folder that the test reads back.

#include "core/lexer.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "render/effects/compile/shader_cache.h"
#include "render/effects/file/effect.h"
#include "tests/core/log_capture.h"
#include "tests/render/support/render_fixture.h"
#include "tests/vfs/memory_archive.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using Defines = std::vector<std::pair<std::uint32_t, std::uint16_t>>;

// One record of the shader cache file: its name and its defines as stored (sorted by flag).
struct CacheRecord {
    std::string name;
    Defines defines;
};

class EffectFixture : public ::testing::Test {
protected:
    EffectFixture()
    {
        std::filesystem::current_path(folder.path());
        folder.makeFolder("data");
        manager.registerType(memory_archive::type("memory", ""));
        FxFlags::init();
        FxParams::init();
        EffectTech::createSharedPool();
        d3dx9_test::resetCounts();
        EXPECT_TRUE(manager.mount("filesystem", "Data"));
    }

    ~EffectFixture() override
    {
        Effect::releaseAll();
        EffectTech::releaseSharedPool();
        memory_archive::archives().clear();
    }

    // Makes these the effect files of the file system (replacing the ones before).
    void files(std::vector<memory_archive::Entry> entries)
    {
        VFS::VFSManager::clear();
        memory_archive::archives()["pack"] = std::move(entries);
        ASSERT_TRUE(manager.mount("memory", "pack"));
        ASSERT_TRUE(manager.mount("filesystem", "Data"));
    }

    // The records of the shader cache file, in file order.
    std::vector<CacheRecord> cacheRecords() const
    {
        const std::string file = folder.read("data/shaders.cache");
        std::vector<CacheRecord> records;
        for (std::size_t at = 0; file.size() - at >= ShaderCache::headerSize;) {
            std::uint32_t count = 0, dataSize = 0;
            std::memcpy(&count, file.data() + at + 256, 4);
            std::memcpy(&dataSize, file.data() + at + 260, 4);
            CacheRecord record{file.c_str() + at, {}};
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t flag = 0;
                std::uint16_t code = 0;
                std::memcpy(&flag, file.data() + at + 128 + 8 * i, 4);
                std::memcpy(&code, file.data() + at + 132 + 8 * i, 2);
                record.defines.emplace_back(flag, code);
            }
            records.push_back(std::move(record));
            at += ShaderCache::headerSize + dataSize;
        }
        return records;
    }

    CurrentDirectoryGuard directory;
    TempFolder folder;
    render_testing::DeviceGlobals device;
    LogCapture log;
    VFS::VFSManager manager;
};

// An effect file: the header with its pins, parameters and Techs body (whose dimension lines the
// body closes itself), then a source text.
inline std::string lfx(const std::string& pins, const std::string& params, const std::string& techs,
                       const std::string& source = "\ntechnique Opaque { pass P0 {} }\n")
{
    return "FxHeader {\n  GlobalPins { " + pins + " }\n  Params { " + params + " }\n  Techs {\n" + techs +
           "\n  }\n}" + source;
}
