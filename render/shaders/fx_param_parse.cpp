// Reading a parameter value written between braces in an effect or material text.

#include "core/lexer.h"
#include "render/shaders/fx_param_texture.h"
#include "render/shaders/fx_params.h"
#include "render/shaders/punctuation.h"

#include <cstring>

namespace {

template <class T>
void store(FxParamValue& value, std::size_t index, T item)
{
    std::memcpy(value.data + index * sizeof item, &item, sizeof item);
}

} // namespace

bool FxParamValue::parse(Lexer& lexer)
{
    LexerToken token;
    if (!lexer.RequireTokenKind(TokenPunctuation, Punctuation::openBrace, token))
        return false;
    // A record of no parameter reads nothing between its braces, as a light-info value does.
    const FxParamDesc* param = FxParams::desc(paramId);
    switch (param ? param->type : FxTypeLightInfo) {
    case FxTypeInt:
        store(*this, 0, std::int32_t(lexer.ReadIntValue()));
        break;
    case FxTypeInt4:
        for (std::size_t i = 0; i < 4; ++i)
            store(*this, i, std::int32_t(lexer.ReadIntValue()));
        break;
    case FxTypeFloat:
        store(*this, 0, lexer.ReadFloatValue());
        break;
    case FxTypeFloat4:
        lexer.ReadFloatArray(floats(), 4);
        break;
    case FxTypeFloat4x4:
        lexer.ReadFloatArray(floats(), 16);
        break;
    case FxTypeTexture:
        readTextureValue(lexer, *this);
        break;
    default:
        break;
    }
    return lexer.RequireTokenKind(TokenPunctuation, Punctuation::closeBrace, token);
}
