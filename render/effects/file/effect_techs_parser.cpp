/*
 * Reads the Techs body of an effect header into the effect: the flag dimensions, the compile
 * statements and the further source files these name. Dimensions come first, each a flag with its
 * values and their dependencies up to an opening brace, until the word compile ends them. The
 * methods share one lexer and pass the current token along, so each must leave it where its caller
 * looks next. A failure comes back as false through the callers and leaves the effect partly
 * filled, for the caller of the load to reset.
 */
#include "render/effects/file/effect_techs_parser.h"

#include "render/effects/file/effect.h"
#include "render/effects/file/effect_header_error.h"
#include "render/shaders/punctuation.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

EffectTechsParser::EffectTechsParser(Effect& effect, Lexer& lexer, const std::string& fileName)
    : effect(effect), lexer(lexer), fileName(fileName)
{
}

// For example, "A x, y { B z { compile src(A);" gives two dimensions, of two values and one, and
// one statement. The braces that the dimensions open are not matched here, since reading stops
// after the last statement. The total comes last because it needs the value count of each
// dimension.
bool EffectTechsParser::parse()
{
    LexerToken token;
    if (!require(Punctuation::openBrace) || !next(token))
        return false;
    while (!(token.kind == TokenName && token.text == "compile")) {
        if (!readDimension(token) || !next(token))
            return false;
    }
    return readCompile() && computeVariantTotal();
}

bool EffectTechsParser::next(LexerToken& token)
{
    return lexer.ReadToken(token) || malformed("unexpected end of the Techs block", "");
}

bool EffectTechsParser::require(int punctuation)
{
    LexerToken token;
    return lexer.RequireTokenKind(TokenPunctuation, punctuation, token);
}

const FxFlagDesc* EffectTechsParser::requireFlag(const LexerToken& token)
{
    const FxFlagDesc* flag = FxFlags::byName(token.text.c_str());
    if (!flag)
        malformed("unknown shader flag", token.text);
    return flag;
}

// On a comma it steps to the token after it; on the closing mark it leaves that token in place, so
// the caller's loop condition sees it and ends. A comma right before the closing mark is therefore
// accepted.
bool EffectTechsParser::afterItem(LexerToken& token, int closing, const char* what)
{
    if (Punctuation::is(token, Punctuation::comma))
        return next(token);
    return Punctuation::is(token, closing) || malformed(what, token.text);
}

bool EffectTechsParser::malformed(const char* what, const std::string& text)
{
    lexer.ReportError("%s %s", what, text.c_str());
    return false;
}

bool EffectTechsParser::overflow()
{
    return headerError(fileName);
}

bool EffectTechsParser::readDimension(const LexerToken& flagName)
{
    const FxFlagDesc* flag = requireFlag(flagName);
    if (!flag)
        return false;
    if (effect.dimCount == std::int32_t(Effect::maxDims))
        return overflow();
    const std::uint32_t d = effect.dimCount++;
    Effect::Dim& dim = effect.dims[d];
    dim.flag = flag->id;
    dim.valueCount = 0;
    std::fill(std::begin(dim.valueByCode), std::end(dim.valueByCode), -1);
    dim.notUsedPosition = -1;
    effect.flagToDim[flag->id] = std::int32_t(d);

    LexerToken token;
    if (!next(token))
        return false;
    while (!Punctuation::is(token, Punctuation::openBrace)) {
        if (!readValue(d, token) || !next(token))
            return false;
        if (Punctuation::is(token, Punctuation::openParen)) {
            if (!readDependencies(d) || !next(token))
                return false;
        }
        if (!afterItem(token, Punctuation::openBrace, "expected ',' or '{' after the value, found"))
            return false;
    }
    // A dimension without values would leave no variant to draw.
    return dim.valueCount != 0 || overflow();
}

bool EffectTechsParser::readValue(std::uint32_t d, const LexerToken& valueName)
{
    Effect::Dim& dim = effect.dims[d];
    const std::uint16_t code = FxFlags::valueCode(*FxFlags::byId(dim.flag), valueName.text.c_str());
    // An unknown name and "not_used" both give notSet, so only the text tells them apart.
    if (code == FxFlags::notSet && valueName.text != "not_used")
        return malformed("unknown value", valueName.text);
    if (dim.valueCount == Effect::maxValues)
        return overflow();
    const std::int32_t position = std::int32_t(dim.valueCount++);
    dim.values[position] = {code, 0, {}};
    // Codes 0 to 7 are indexed directly and notSet has a field of its own; a code beyond these is
    // kept only in values.
    if (code < std::size(dim.valueByCode))
        dim.valueByCode[code] = position;
    else if (code == FxFlags::notSet)
        dim.notUsedPosition = position;
    return true;
}

bool EffectTechsParser::readDependencies(std::uint32_t d)
{
    Effect::Dim& dim = effect.dims[d];
    // The dependencies belong to the value readValue has just added, so this must run right after
    // it.
    Effect::DimValue& value = dim.values[dim.valueCount - 1];
    LexerToken token;
    do {
        if (!next(token))
            return false;
        const FxFlagDesc* dep = requireFlag(token);
        if (!dep)
            return false;
        // Effect::definesOf adds a dependency with the code of its first value, so there must be
        // no other to choose from. The count is tested first so that values[0] exists when its
        // name is compared.
        if (dep->valueCount != 1 || std::strcmp(dep->values[0].name, "true") != 0)
            return malformed("a dependency must be a flag whose only value is true:", token.text);
        if (value.depCount == Effect::maxDeps)
            return overflow();
        value.deps[value.depCount++] = dep->id;
        if (!next(token))
            return false;
    } while (Punctuation::is(token, Punctuation::comma));
    return Punctuation::is(token, Punctuation::closeParen) || malformed("expected ')' after dependencies, found", token.text);
}

bool EffectTechsParser::readCompile()
{
    LexerToken token;
    do {
        if (!next(token))
            return false;
        // Looked up before the statement is stored, so no stored statement holds the -1 of a
        // failure.
        const std::int32_t source = sourceIndex(token.text);
        if (source < 0)
            return false;
        if (effect.compileCount == std::int32_t(Effect::maxCompiles))
            return overflow();
        effect.compiles[effect.compileCount++] = {std::uint32_t(source), 0, {}};
        if (!require(Punctuation::openParen) || !readCompileFlags() || !require(Punctuation::semicolon))
            return false;
        // Whatever follows the last statement is consumed and ignored.
    } while (lexer.ReadToken(token) && token.kind == TokenName && token.text == "compile");
    return true;
}

bool EffectTechsParser::readCompileFlags()
{
    Effect::Compile& compile = effect.compiles[effect.compileCount - 1];
    LexerToken token;
    if (!next(token))
        return false;
    while (!Punctuation::is(token, Punctuation::closeParen)) {
        const FxFlagDesc* flag = requireFlag(token);
        if (!flag)
            return false;
        if (compile.flagCount == Effect::maxCompileFlags)
            return overflow();
        compile.flags[compile.flagCount++] = flag->id;
        if (!next(token))
            return false;
        if (!afterItem(token, Punctuation::closeParen, "expected ',' or ')' after a flag, found"))
            return false;
    }
    return true;
}

std::int32_t EffectTechsParser::sourceIndex(const std::string& sourceName)
{
    // Effect::load has already put the effect's own file at index 0, so a statement that names it
    // reuses that chunk.
    for (std::int32_t i = 0; i < effect.sourceCount; ++i) {
        if (effect.sources[i].name == sourceName)
            return i;
    }
    if (effect.sourceCount == std::int32_t(Effect::maxSources)) {
        overflow();
        return -1;
    }
    if (!effect.sources[effect.sourceCount].read(sourceName + ".lfx", sourceName)) {
        malformed("no effect source file", sourceName);
        return -1;
    }
    return effect.sourceCount++;
}

bool EffectTechsParser::computeVariantTotal()
{
    // Handles are signed 32-bit numbers: every linear index of the space must have a negative one.
    std::int64_t total = 1;
    for (std::int32_t d = 0; d < effect.dimCount; ++d) {
        // The limit is tested after each factor, so the product stays far inside 64 bits: with
        // eight values in each dimension, ten dimensions give 2^30 and pass, while the eleventh
        // gives 2^33 and is refused. Without dimensions the total is 1, the single variant of
        // linear index 0.
        total *= effect.dims[d].valueCount;
        if (total > std::numeric_limits<std::int32_t>::max())
            return overflow();
    }
    effect.variantTotal = std::int32_t(total);
    return true;
}
