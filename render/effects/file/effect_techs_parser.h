#pragma once

// Reads the body of an effect header's "Techs" block into an effect: the dimension lines, then the
// compile statements (loading the further sources they name), and the size of the variant space.
// Malformed text is reported through the lexer; capacities the effect cannot hold refuse the file
// with the header's error line.

#include "core/lexer.h"

#include <string>

class Effect;

class EffectTechsParser {
public:
    EffectTechsParser(Effect& effect, Lexer& lexer, const std::string& fileName);
    bool parse();

private:
    bool readDimension(const LexerToken& flagName);
    bool readValue(std::uint32_t dim, const LexerToken& valueName);
    bool readDependencies(std::uint32_t dim);
    bool readCompile();
    bool readCompileFlags();
    // The index of the source of that name, loading it when needed; -1 when there is none.
    std::int32_t sourceIndex(const std::string& sourceName);
    bool computeVariantTotal();

    bool next(LexerToken& token);
    bool require(int punctuation);
    // After an item of a list: a comma reads the token after it (a comma before the closing
    // punctuation is accepted); otherwise the token must be the closing punctuation.
    bool afterItem(LexerToken& token, int closing, const char* what);
    const struct FxFlagDesc* requireFlag(const LexerToken& token);
    // Reports malformed text; always false.
    bool malformed(const char* what, const std::string& text);
    // Refuses a file whose contents exceed what an effect holds; always false.
    bool overflow();

    Effect& effect;
    Lexer& lexer;
    const std::string& fileName;
};
