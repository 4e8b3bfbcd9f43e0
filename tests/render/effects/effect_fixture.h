#pragma once

// A fixture for effect tests: a log to read back, a virtual file system over effect files held in
// memory, fresh flag and parameter registries, and a variant compiler that records its calls.

#include "core/lexer.h"
#include "render/effects/effect.h"
#include "render/effects/variant_compiler.h"
#include "tests/core/log_capture.h"
#include "tests/vfs/memory_archive.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class RecordingCompiler : public VariantCompiler {
public:
    struct Call {
        const EffectTech* tech;
        const EffectTech* owner; // the variant shared from; null for a compilation
        std::string source;      // the compiled text, from the lexer's read position on
        std::vector<std::pair<std::uint32_t, std::uint16_t>> defines;
        std::vector<std::uint32_t> passTypes; // passed to a share
    };

    bool compile(EffectTech& tech, const Lexer& source, const EffectDefine* defines, std::uint32_t count,
                 std::uint32_t* outPassTypes, std::uint32_t* outPassTypeCount, const char* effectName) override
    {
        LexerPosition at;
        source.SavePosition(at);
        Call call{&tech, nullptr, at.position, {}, {}};
        for (std::uint32_t i = 0; i < count; ++i)
            call.defines.emplace_back(defines[i].flag, defines[i].code);
        calls.push_back(std::move(call));
        effectNames.push_back(effectName);
        for (std::uint32_t passType : supplied)
            outPassTypes[(*outPassTypeCount)++] = passType;
        tech.compiled = succeed;
        return succeed;
    }

    bool shareFrom(EffectTech& tech, const EffectTech& owner, const std::uint32_t* passTypes,
                   std::uint32_t count) override
    {
        calls.push_back({&tech, &owner, {}, {}, std::vector<std::uint32_t>(passTypes, passTypes + count)});
        tech.compiled = true;
        return true;
    }

    std::vector<Call> calls;
    std::vector<std::string> effectNames;
    std::vector<std::uint32_t> supplied{0, 2}; // pass types every compilation supplies
    bool succeed = true;
};

class EffectFixture : public ::testing::Test {
protected:
    EffectFixture()
    {
        manager.registerType(memory_archive::type("memory", ""));
        FxFlags::init();
        FxParams::init();
        previous = VariantCompiler::install(&compiler);
    }

    ~EffectFixture() override
    {
        Effect::releaseAll();
        VariantCompiler::install(previous);
        memory_archive::archives().clear();
    }

    // Makes these the files of the file system (replacing the ones before).
    void files(std::vector<memory_archive::Entry> entries)
    {
        VFS::VFSManager::clear();
        memory_archive::archives()["pack"] = std::move(entries);
        ASSERT_TRUE(manager.mount("memory", "pack"));
    }

    LogCapture log;
    VFS::VFSManager manager;
    RecordingCompiler compiler;
    VariantCompiler* previous = nullptr;
};

// An effect file: the header with its pins, parameters and Techs body (whose dimension lines the
// body closes itself), then a source text.
inline std::string lfx(const std::string& pins, const std::string& params, const std::string& techs,
                       const std::string& source = "\ntechnique Opaque {}\n")
{
    return "FxHeader {\n  GlobalPins { " + pins + " }\n  Params { " + params + " }\n  Techs {\n" + techs +
           "\n  }\n}" + source;
}
