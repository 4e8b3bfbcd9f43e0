// Loading an effect file: the header block up to "Techs", then the Techs body.

#include "core/lexer.h"
#include "core/load_profiler.h"
#include "core/log_stream.h"
#include "core/profiler.h"
#include "render/effects/file/effect.h"
#include "render/effects/file/effect_header_error.h"
#include "render/effects/file/effect_techs_parser.h"
#include "render/shaders/punctuation.h"

#include <cstring>

namespace {

bool readName(Lexer& lexer, const char* keyword)
{
    LexerToken token;
    return lexer.ReadToken(token) && token.kind == TokenName && token.text == keyword;
}

bool readPunctuation(Lexer& lexer, int id)
{
    LexerToken token;
    return lexer.ReadToken(token) && Punctuation::is(token, id);
}

// Reads a block in braces, handing every token inside it to `each`. False when the block is not
// opened or ends with the text.
template <class Each>
bool readBlock(Lexer& lexer, Each each)
{
    if (!readPunctuation(lexer, Punctuation::openBrace))
        return false;
    LexerToken token;
    while (lexer.ReadToken(token)) {
        if (Punctuation::is(token, Punctuation::closeBrace))
            return true;
        each(token);
    }
    return false;
}

} // namespace

bool Effect::readPins(Lexer& header, const std::string& fileName)
{
    bool overflow = false;
    const bool read = readName(header, "GlobalPins") && readBlock(header, [&](const LexerToken& token) {
        const FxFlagDesc* flag = FxFlags::byName(token.text.c_str());
        if (!flag)
            return;
        if (pinCount == std::int32_t(maxPins))
            overflow = true;
        else
            pins[pinCount++] = flag->id;
    });
    if (!read) {
        // "fx" in lower case here and "Fx" everywhere else (headerError): tools that read the log
        // match both lines as they are, so neither is spelt like the other.
        QEL::logLine("ERROR", "Wrong fx header format in file:", fileName);
        return false;
    }
    return !overflow || headerError(fileName);
}

bool Effect::readParams(Lexer& header, const std::string& fileName)
{
    const bool read = readName(header, "Params") && readBlock(header, [&](const LexerToken& token) {
        const FxParamDesc* param = FxParams::desc(FxParams::idByName(token.text.c_str()));
        if (param)
            paramSlot[param->scope][param->id] = paramCount[param->scope]++;
    });
    // Materials hold 16 values and bindings 4: an effect may not hand out more slots than that.
    const bool fits = paramCount[FxScopeMaterial] <= maxMaterialSlots && paramCount[FxScopeInstance] <= maxInstanceSlots;
    return (read && fits) || headerError(fileName);
}

bool Effect::load(const char* effectName)
{
    static ProfileRecord* const record = Profiler::createRecord("Effect::load");
    LoadProfileScope scope(record, "Effect::load");

    name = effectName;
    const std::string fileName = fileNameOf(effectName);
    if (!sources[0].read(fileName, name.substr(0, name.find('+'))))
        return false;

    Lexer header(reinterpret_cast<const char*>(sources[0].data()), int(sources[0].size()), fileName.c_str(), 0);
    if (!header.RequireTokenText("FxHeader"))
        return false;
    if (!readPunctuation(header, Punctuation::openBrace))
        return headerError(fileName);
    if (!readPins(header, fileName) || !readParams(header, fileName))
        return false;
    if (!readName(header, "Techs"))
        return headerError(fileName);

    sourceCount = 1;
    LexerToken first;
    Lexer& source = sources[0].lexer;
    if (!source.ReadToken(first) || !source.SkipBlock(true))
        return headerError(fileName);

    if (!EffectTechsParser(*this, header, fileName).parse())
        return false;
    index = tablePosition();
    return true;
}
