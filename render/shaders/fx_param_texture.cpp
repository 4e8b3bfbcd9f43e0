// Texture-valued parameter values hold a plain texture pointer inline. A value read from text keeps
// its texture alive: values outlive uses of the texture manager (purges, re-requests under another
// description, the manager's destruction when the device is made again while materials stay), and a
// plain pointer must never dangle. Each texture that a parsed value names is held here once, for the
// rest of the process: it is never purged, and it outlives the manager as an unloaded texture.

#include "render/shaders/fx_param_texture.h"

#include "core/lexer.h"
#include "render/resources/texture.h"
#include "render/resources/texture_manager.h"
#include "render/shaders/fx_param_value.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void keepAlive(const SharedPtr<CTexture>& texture)
{
    static std::vector<SharedPtr<CTexture>> kept;
    if (texture && std::none_of(kept.begin(), kept.end(), [&](const auto& held) { return held == texture; }))
        kept.push_back(texture);
}

} // namespace

void storeTexture(FxParamValue& value, CTexture* texture)
{
    std::memcpy(value.data, &texture, sizeof texture);
}

void readTextureValue(Lexer& lexer, FxParamValue& value)
{
    LexerToken name;
    lexer.ReadToken(name);
    // Without a texture manager there is nothing to ask: the value holds no texture.
    CTexture* texture = nullptr;
    if (ResourceMgr* manager = Render::getTextureManager()) {
        const SharedPtr<CTexture> found = manager->getTexture(name.text, SharedPtr<CTexture>(), true);
        keepAlive(found);
        texture = found.get();
    }
    storeTexture(value, texture);
}

CTexture* textureOf(const FxParamValue& value)
{
    CTexture* texture;
    std::memcpy(&texture, value.data, sizeof texture);
    return texture;
}
