#pragma once

// Texture-valued parameter values.

class CTexture;
class Lexer;
struct FxParamValue;

// Reads a texture name (one token) and stores the texture of that name in the value.
void readTextureValue(Lexer& lexer, FxParamValue& value);

void storeTexture(FxParamValue& value, CTexture* texture);
// The texture a texture-valued record holds (null for none).
CTexture* textureOf(const FxParamValue& value);
