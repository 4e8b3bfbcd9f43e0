// Texture-valued parameters read from text: textures by name through the texture manager, kept
// alive for as long as values may point at them.

#include "core/lexer.h"
#include "render/resources/texture.h"
#include "render/resources/texture_manager.h"
#include "render/shaders/fx_param_texture.h"
#include "render/shaders/fx_params.h"
#include "tests/render/support/render_fixture.h"

#include <cstring>

namespace {

using namespace render_testing;

// Parses text into a value of "tAlbedo"; the token after the value is left in `next`.
bool parseTexture(const char* text, FxParamValue& value, std::string* next = nullptr)
{
    value.paramId = FxParams::idByName("tAlbedo");
    // A made-up pointer is in the value first, so a null found after parsing was put there by
    // parse. It points at nothing and must not be dereferenced.
    storeTexture(value, reinterpret_cast<CTexture*>(std::uintptr_t(0x10)));
    Lexer lexer(text, int(std::strlen(text)), "material", 0);
    const bool result = value.parse(lexer);
    LexerToken token;
    if (next && lexer.ReadToken(token))
        *next = token.text;
    return result;
}

// The constructor body writes the file before it mounts the folder, and mounts before the manager
// starts. The destructor body ends the manager while the device and the folder, being members,
// still exist.
class FxParamTexture : public testing::Test {
protected:
    FxParamTexture()
    {
        textures.write("stone.dds", ddsFile(D3DFMT_A8R8G8B8, 8, 8, 1));
        EXPECT_TRUE(textures.mount());
        Render::initTextureManager();
    }
    ~FxParamTexture() override { Render::destroyTextureManager(); }

    LogCapture log;
    DeviceGlobals device;
    TextureFolder textures;
};

TEST_F(FxParamTexture, NamesDifferingOnlyInCaseGiveOneTexture)
{
    FxParamValue first, second;
    ASSERT_TRUE(parseTexture("{ \"stone.dds\" }", first));
    ASSERT_TRUE(parseTexture("{ \"STONE.DDS\" }", second));
    CTexture* texture = textureOf(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(textureOf(second), texture);
    EXPECT_TRUE(texture->isLoaded());
    EXPECT_EQ(texture->getName(), "stone.dds") << "registered under the token's text";
}

TEST_F(FxParamTexture, ANameWithADotMustBeQuoted)
{
    FxParamValue value;
    std::string next;
    // Unquoted, the lexer gives stone, then a dot where the closing brace is due, so parse fails
    // with the dot unread.
    EXPECT_FALSE(parseTexture("{ stone.dds }", value, &next));
    EXPECT_EQ(next, ".") << "only the name before the dot was read";
}

TEST_F(FxParamTexture, AParsedTextureOutlivesPurgesAndTheManager)
{
    FxParamValue value;
    ASSERT_TRUE(parseTexture("{ \"stone.dds\" }", value));
    CTexture* texture = textureOf(value);
    ASSERT_NE(texture, nullptr);

    Render::getTextureManager()->purgeUnused();
    EXPECT_TRUE(texture->isLoaded()) << "a texture that values use is not purged";
    EXPECT_EQ(Render::getTextureManager()->findTexture("stone.dds").get(), texture);

    // From here `value` is what keeps the raw pointer usable, so it must stay in scope until the
    // last check.
    Render::destroyTextureManager();
    EXPECT_FALSE(texture->isLoaded()) << "the texture is still there, unloaded";
    // The fixture's destructor ends the manager again, so the test hands one back.
    Render::initTextureManager();
}

// Written without the fixture, so no manager exists. The value must lose the made-up pointer for a
// null, and reading `next` shows that the closing brace was consumed.
TEST(FxParamTextureWithoutManager, TheValueHoldsNoTextureAndTheBracesAreRead)
{
    ASSERT_EQ(Render::getTextureManager(), nullptr);
    FxParamValue value;
    std::string next;
    EXPECT_TRUE(parseTexture("{ \"stone.dds\" } next", value, &next));
    EXPECT_EQ(textureOf(value), nullptr);
    EXPECT_EQ(next, "next");
}

} // namespace
