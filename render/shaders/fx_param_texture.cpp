// Texture-valued parameter values hold a plain texture pointer inline.

#include "render/shaders/fx_param_texture.h"

#include "core/lexer.h"
#include "render/shaders/fx_param_value.h"

#include <cstring>

void storeTexture(FxParamValue& value, CTexture* texture)
{
    std::memcpy(value.data, &texture, sizeof texture);
}

void readTextureValue(Lexer& lexer, FxParamValue& value)
{
    LexerToken name;
    lexer.ReadToken(name);
    storeTexture(value, nullptr);
}

CTexture* textureOf(const FxParamValue& value)
{
    CTexture* texture;
    std::memcpy(&texture, value.data, sizeof texture);
    return texture;
}
