// The include handler over a folder archive: nested includes, a header opened again while still
// open, and a real compilation that includes headers from the archive.

#include "platform/d3dx9/effect/d3dx9_effect.h"
#include "platform/win32/path_translation.h"
#include "render/effects/compile/effect_include.h"
#include "tests/platform/win32/temp_folder.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EffectIncludeTest : public ::testing::Test {
protected:
    EffectIncludeTest()
    {
        folder.write("outer.fxh", "#include \"inner.fxh\"\nfloat4 outerValue;\n");
        folder.write("inner.fxh", "float4 innerValue;\n");
        EXPECT_TRUE(manager.mount("filesystem", win32::toDrivePath(folder.host())));
    }

    // Builds the text from the reported byte count instead of looking for a zero. The result is a
    // copy and stays valid after Close.
    std::string open(const char* name, LPCVOID& data)
    {
        UINT bytes = 0;
        EXPECT_EQ(include.Open(D3DXINC_LOCAL, name, nullptr, &data, &bytes), S_OK) << name;
        return std::string(static_cast<const char*>(data), bytes);
    }

    // Declared first and so destroyed last: the folder outlasts the manager that has it mounted.
    TempFolder folder;
    VFS::VFSManager manager;
    EffectInclude include;
};

TEST_F(EffectIncludeTest, OuterDataOutlivesTheInnerClose)
{
    LPCVOID outer = nullptr, inner = nullptr, again = nullptr;
    const std::string outerText = open("outer.fxh", outer);
    EXPECT_EQ(open("inner.fxh", inner), "float4 innerValue;\n");
    EXPECT_EQ(include.Close(inner), S_OK);
    // The same header again while it is open: closing the inner copy leaves the outer one readable.
    EXPECT_EQ(open("outer.fxh", again), outerText);
    EXPECT_EQ(include.Close(again), S_OK);
    // Reads through the first pointer after the second one was closed, and compares with the copy
    // taken earlier. If both opens shared one buffer that the first Close frees, this would read
    // freed memory.
    EXPECT_EQ(std::string(static_cast<const char*>(outer), outerText.size()), outerText);
    EXPECT_EQ(include.Close(outer), S_OK);
}

TEST_F(EffectIncludeTest, MissingFileFails)
{
    LPCVOID data = nullptr;
    UINT bytes = 0;
    // Any failing HRESULT will do; the test does not settle which.
    EXPECT_TRUE(FAILED(include.Open(D3DXINC_LOCAL, "absent.fxh", nullptr, &data, &bytes)));
}

TEST_F(EffectIncludeTest, CompilerReadsNestedIncludes)
{
    // Names outer.fxh only. The compiler meets inner.fxh inside that header, so the handler has to
    // serve a request that comes from an included file.
    const std::string source = "#include \"outer.fxh\"\ntechnique Opaque { pass P0 {} }\n";
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    // The handler is passed at creation, since CompileEffect has no parameter for one.
    ASSERT_EQ(D3DXCreateEffectCompiler(source.data(), UINT(source.size()), nullptr, &include, 0x108, &compiler,
                                       &errors),
              D3D_OK);
    ID3DXBuffer* compiled = nullptr;
    EXPECT_EQ(compiler->CompileEffect(0x108, &compiled, &errors), D3D_OK);
    // Ends the test on null, because the size is read through this pointer next.
    ASSERT_NE(compiled, nullptr);
    EXPECT_GT(compiled->GetBufferSize(), 0u);
    compiled->Release();
    compiler->Release();
}

} // namespace
