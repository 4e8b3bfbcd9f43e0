/*
 * Parses effect source by recursive descent in one pass over the tokens, with at_ as the cursor
 * that all reading methods share. run() sends each top-level item to the technique, struct or
 * declaration parser, and these fill result_. Function and struct bodies are only matched bracket
 * by bracket; from functions the identifiers are kept for later usage analysis. Names resolve
 * against what was already read, so a texture must be declared before its sampler and a struct
 * before its use as a type. Errors throw CompileError, so no partial result is returned.
 */
#include "platform/d3dx9/effect/parser.h"

#include "platform/d3dx9/effect/state_table.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <strings.h>
#include <unordered_set>

namespace d3dxfx {
namespace {

// With this bound a parameter has at most 4 x 4 x 65535 = 1048560 values, so valueCount() cannot
// overflow 32 bits.
constexpr std::uint32_t maxArrayElements = 65535;

struct ParameterType {
    D3DXPARAMETER_CLASS parameterClass;
    D3DXPARAMETER_TYPE type;
    std::uint32_t rows;
    std::uint32_t columns;
};

// Used for object types, state names and NULL, which match in any case. Words such as `technique`,
// `pass` and `compile` are compared exactly.
bool sameWord(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// float, float2, float4x4, half3, int, int4, bool, matrix, vector, string; nothing otherwise.
std::optional<ParameterType> numericType(const std::string& word)
{
    if (word == "matrix")
        return ParameterType{D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4};
    if (word == "vector")
        return ParameterType{D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4};
    if (word == "string")
        return ParameterType{D3DXPC_OBJECT, D3DXPT_STRING, 1, 1};
    struct Base {
        const char* name;
        D3DXPARAMETER_TYPE type;
    };
    // half and double become float, so each value of a numeric parameter fits one 32-bit word.
    for (const Base base : {Base{"float", D3DXPT_FLOAT}, Base{"half", D3DXPT_FLOAT}, Base{"double", D3DXPT_FLOAT},
                            Base{"int", D3DXPT_INT}, Base{"bool", D3DXPT_BOOL}}) {
        if (!word.starts_with(base.name))
            continue;
        // What follows the base name decides the shape. A word such as `interp` passes the prefix
        // test for int, but its rest `erp` fits no shape, so it is no type.
        const std::string rest = word.substr(std::char_traits<char>::length(base.name));
        const auto dimension = [](char c) { return c >= '1' && c <= '4'; };
        if (rest.empty())
            return ParameterType{D3DXPC_SCALAR, base.type, 1, 1};
        if (rest.size() == 1 && dimension(rest[0]))
            return ParameterType{D3DXPC_VECTOR, base.type, 1, static_cast<std::uint32_t>(rest[0] - '0')};
        // float3x4 gives 3 rows and 4 columns. Other bases have no matrix form, so int4x4 ends up
        // as an unknown type.
        if (rest.size() == 3 && dimension(rest[0]) && rest[1] == 'x' && dimension(rest[2]) && base.type == D3DXPT_FLOAT)
            return ParameterType{D3DXPC_MATRIX_ROWS, base.type, static_cast<std::uint32_t>(rest[0] - '0'),
                                 static_cast<std::uint32_t>(rest[2] - '0')};
    }
    return std::nullopt;
}

std::optional<D3DXPARAMETER_TYPE> objectType(const std::string& word)
{
    struct Object {
        const char* name;
        D3DXPARAMETER_TYPE type;
    };
    for (const Object object :
         {Object{"texture", D3DXPT_TEXTURE}, Object{"texture1D", D3DXPT_TEXTURE1D}, Object{"texture2D", D3DXPT_TEXTURE2D},
          Object{"texture3D", D3DXPT_TEXTURE3D}, Object{"textureCUBE", D3DXPT_TEXTURECUBE},
          Object{"sampler", D3DXPT_SAMPLER}, Object{"sampler1D", D3DXPT_SAMPLER1D}, Object{"sampler2D", D3DXPT_SAMPLER2D},
          Object{"sampler3D", D3DXPT_SAMPLER3D}, Object{"samplerCUBE", D3DXPT_SAMPLERCUBE}})
        if (sameWord(word, object.name))
            return object.type;
    return std::nullopt;
}

// declaration() remembers only `shared` and `static` of these; the other words are read and
// dropped.
bool isStorageWord(const std::string& word)
{
    for (const char* storage : {"shared", "uniform", "static", "const", "extern", "volatile", "inline", "row_major",
                                "column_major"})
        if (word == storage)
            return true;
    return false;
}

// Holds the state of one parse. It refers to the caller's tokens without copying them, so they
// must outlive it, and run() moves the result out, so an instance serves for one run.
class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    ParsedEffect run()
    {
        while (!atEnd()) {
            if (accept(";"))
                continue;
            // These keywords are tested first because declaration() would reject them as unknown
            // types.
            if (peekWord("technique"))
                technique();
            else if (peekWord("struct"))
                structDeclaration();
            else
                declaration();
        }
        return std::move(result_);
    }

private:
    // Reading tokens.
    bool atEnd() const { return at_ >= tokens_.size(); }
    // Requires that the end has not been reached; callers test atEnd() first or go through
    // peekIs() and peekWord().
    const Token& peek() const { return tokens_[at_]; }
    bool peekIs(const char* punctuator) const { return !atEnd() && peek().is(punctuator); }
    bool peekWord(const char* word) const
    {
        return !atEnd() && peek().kind == TokenKind::Identifier && peek().text == word;
    }
    // At the end of input this is the place of the last token, so that an end-of-file error still
    // points into the source. The fallback is static because a reference is returned.
    const SourceLocation& here() const
    {
        static const SourceLocation start;
        if (!atEnd())
            return peek().where;
        return tokens_.empty() ? start : tokens_.back().where;
    }
    [[noreturn]] void unexpected(const std::string& expected) const
    {
        const std::string found = atEnd() ? "end of file" : "'" + peek().text + "'";
        throw CompileError(here(), "unexpected " + found + ", expected " + expected);
    }
    // The cursor stays put on a mismatch, so callers can try optional parts one after another.
    bool accept(const char* punctuator)
    {
        if (!peekIs(punctuator))
            return false;
        ++at_;
        return true;
    }
    void expect(const char* punctuator)
    {
        if (!accept(punctuator))
            unexpected(std::string("'") + punctuator + "'");
    }
    // The reference points into the token vector, which does not change during the parse, so it
    // stays valid while the cursor moves on.
    const Token& identifier(const char* what)
    {
        if (atEnd() || peek().kind != TokenKind::Identifier)
            unexpected(what);
        return tokens_[at_++];
    }
    const Token& next(const char* what)
    {
        if (atEnd())
            unexpected(what);
        return tokens_[at_++];
    }

    // The tokens up to the match of the bracket just read, not included; the match is read.
    std::pair<std::size_t, std::size_t> balanced(const char* open, const char* close, const SourceLocation& opened)
    {
        // The result is a half-open index range. For `( a ( b ) )` at indices 0 to 5, with the
        // cursor on `a`, it is {1, 5} and the cursor ends at 6.
        const std::size_t first = at_;
        int depth = 1;
        while (!atEnd()) {
            if (peek().is(open))
                ++depth;
            else if (peek().is(close) && --depth == 0)
                return {first, at_++};
            ++at_;
        }
        throw CompileError(opened, std::string("'") + open + "' has no matching '" + close + "'");
    }

    // Gives each identifier once, in order of first appearance. Nothing is filtered out, so type
    // names, members and locals are among them.
    std::vector<std::string> namesIn(std::pair<std::size_t, std::size_t> range) const
    {
        std::vector<std::string> names;
        std::unordered_set<std::string> seen;
        for (std::size_t i = range.first; i < range.second; ++i)
            if (tokens_[i].kind == TokenKind::Identifier && seen.insert(tokens_[i].text).second)
                names.push_back(tokens_[i].text);
        return names;
    }

    // Numbers.
    static double numberValue(const Token& token)
    {
        std::string text = token.text;
        // Suffixes are cut off, so `1.0f` is read as 1.0. Hexadecimal numbers are left whole
        // because F is a digit there: 0xFF must not shrink to 0x.
        while (!text.empty() && std::string_view("fFhHlLuU").find(text.back()) != std::string_view::npos &&
               !(text.size() > 2 && (text[1] == 'x' || text[1] == 'X')))
            text.pop_back();
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it, so an older value would be
        // taken for a failure.
        errno = 0;
        const double value = std::strtod(text.c_str(), &stop);
        if (text.empty() || *stop != '\0' || errno == ERANGE)
            throw CompileError(token.where, "invalid number '" + token.text + "'");
        return value;
    }

    // Gives the word stored for a value: 1.0 as a float is 0x3F800000, and -1 as an int is
    // 0xFFFFFFFF.
    static std::uint32_t valueBits(D3DXPARAMETER_TYPE type, double value)
    {
        if (type == D3DXPT_FLOAT)
            return std::bit_cast<std::uint32_t>(static_cast<float>(value));
        if (type == D3DXPT_BOOL)
            return value != 0 ? 1 : 0;
        // Converting a double outside the int range is undefined, so it is clamped first.
        // Fractions are then cut towards zero: -2.7 becomes -2.
        const double clamped = std::clamp(value, -2147483648.0, 2147483647.0);
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped));
    }

    // A signed number, `true` or `false`; nothing (and nothing read) otherwise.
    std::optional<double> literal()
    {
        if (peekWord("true") || peekWord("false"))
            return tokens_[at_++].text == "true" ? 1.0 : 0.0;
        const std::size_t start = at_;
        const bool negative = accept("-");
        if (!atEnd() && peek().kind == TokenKind::Number) {
            const double value = numberValue(tokens_[at_++]);
            return negative ? -value : value;
        }
        // A '-' without a number after it is given back, so the caller sees the tokens as they
        // were.
        at_ = start;
        return std::nullopt;
    }

    // Annotations: < type name = value; ... >
    std::vector<Annotation> annotations()
    {
        std::vector<Annotation> list;
        if (!accept("<"))
            return list;
        // At the end of input identifier() throws, so an unclosed list cannot loop forever.
        while (!accept(">")) {
            const Token& typeWord = identifier("an annotation type");
            const std::optional<ParameterType> type = numericType(typeWord.text);
            if (!type)
                throw CompileError(typeWord.where, "unknown annotation type '" + typeWord.text + "'");
            Annotation annotation;
            annotation.type = type->type;
            annotation.name = identifier("an annotation name").text;
            expect("=");
            if (type->type == D3DXPT_STRING) {
                const Token& text = next("a string");
                if (text.kind != TokenKind::String)
                    throw CompileError(text.where, "annotation '" + annotation.name + "' needs a string");
                // The token's text includes its quotes: "abc" has 5 characters, of which the 3
                // from index 1 are kept. Escapes stay as spelled.
                annotation.text = text.text.substr(1, text.text.size() - 2);
            } else {
                // A vector annotation keeps its first value.
                const bool braced = accept("{");
                const std::optional<double> value = literal();
                if (!value)
                    unexpected("a value for annotation '" + annotation.name + "'");
                annotation.bits = valueBits(type->type, *value);
                // Values after the first are skipped unchecked up to the brace; next() throws if
                // the input ends before it.
                while (braced && !accept("}"))
                    next("'}'");
            }
            expect(";");
            list.push_back(std::move(annotation));
        }
        return list;
    }

    // Declarations.
    void structDeclaration()
    {
        ++at_;
        // The name is recorded so that declaration() accepts it as a function's return type. The
        // members are not kept.
        structs_.insert(identifier("a struct name").text);
        const SourceLocation opened = here();
        expect("{");
        balanced("{", "}", opened);
        expect(";");
    }

    void declaration()
    {
        bool shared = false;
        bool isStatic = false;
        while (!atEnd() && peek().kind == TokenKind::Identifier && isStorageWord(peek().text)) {
            shared = shared || peek().text == "shared";
            isStatic = isStatic || peek().text == "static";
            ++at_;
        }
        const Token& typeWord = identifier("a declaration");
        const std::optional<ParameterType> numeric = numericType(typeWord.text);
        const std::optional<D3DXPARAMETER_TYPE> object = objectType(typeWord.text);
        const bool isStruct = structs_.count(typeWord.text) != 0;
        if (!numeric && !object && !isStruct && typeWord.text != "void")
            throw CompileError(typeWord.where, "unknown type '" + typeWord.text + "'");
        // A pointer is used because it moves to the next name after each comma.
        const Token* name = &identifier("a name");
        // Only the '(' after the name tells a function from a parameter. void and struct types
        // pass the check above for functions alone and are refused just below.
        if (peekIs("(")) {
            function(*name);
            return;
        }
        if (!numeric && !object)
            throw CompileError(name->where, "'" + name->text + "' cannot be a parameter of type '" + typeWord.text + "'");
        while (true) {
            // Each declarator starts from a fresh Parameter, so in `float a[2], b;` the array size
            // of `a` does not reach `b`.
            Parameter parameter;
            parameter.name = name->text;
            parameter.shared = shared;
            if (numeric) {
                parameter.parameterClass = numeric->parameterClass;
                parameter.type = numeric->type;
                parameter.rows = numeric->rows;
                parameter.columns = numeric->columns;
            } else {
                parameter.parameterClass = D3DXPC_OBJECT;
                parameter.type = *object;
            }
            declarator(parameter);
            // A static global is parsed in full to get past it, but it does not become a parameter
            // of the effect.
            if (!isStatic)
                addParameter(std::move(parameter), *name);
            if (!accept(","))
                break;
            name = &identifier("a name");
        }
        expect(";");
    }

    // Reads the optional parts after a name in their fixed order: array size, semantic or
    // register, annotations, initialiser.
    void declarator(Parameter& parameter)
    {
        if (accept("[")) {
            const Token& size = next("an array size");
            const double elements = size.kind == TokenKind::Number ? numberValue(size) : 0;
            // A size that is no number counts as 0 and fails here. The range is tested before the
            // cast, which is undefined for values out of range; the last test refuses fractions
            // such as 2.5.
            if (elements < 1 || elements > maxArrayElements || elements != static_cast<std::uint32_t>(elements))
                throw CompileError(size.where, "invalid array size '" + size.text + "'");
            parameter.elements = static_cast<std::uint32_t>(elements);
            expect("]");
        }
        if (accept(":")) {
            const Token& semantic = identifier("a semantic");
            // A register binding is skipped with its parentheses and leaves the semantic empty.
            if (semantic.text == "register") {
                const SourceLocation opened = here();
                expect("(");
                balanced("(", ")", opened);
            } else {
                parameter.semantic = semantic.text;
            }
        }
        parameter.annotations = annotations();
        if (parameter.isNumeric())
            parameter.defaultValue.assign(parameter.valueCount(), 0);
        if (!accept("="))
            return;
        if (parameter.isSampler())
            samplerState(parameter);
        else if (parameter.type == D3DXPT_STRING)
            stringValue(parameter);
        else if (parameter.isNumeric())
            initialiser(parameter);
        else
            throw CompileError(here(), "a texture takes no initialiser");
    }

    // A parameter's index is its position in the model. Parameters are only appended, so indices
    // held by samplers stay valid. The name is entered after its declarator is read, so an
    // initialiser cannot refer to its own parameter.
    void addParameter(Parameter parameter, const Token& name)
    {
        if (parameterIndex_.count(parameter.name) != 0)
            throw CompileError(name.where, "redefinition of '" + parameter.name + "'");
        parameterIndex_[parameter.name] = static_cast<std::uint32_t>(result_.model.parameters.size());
        result_.model.parameters.push_back(std::move(parameter));
    }

    void stringValue(Parameter& parameter)
    {
        const Token& text = next("a string");
        if (text.kind != TokenKind::String)
            throw CompileError(text.where, "'" + parameter.name + "' needs a string");
        parameter.text = text.text.substr(1, text.text.size() - 2);
    }

    // The numbers of the initialiser in order; one number fills every value, another count
    // leaves the values zero.
    void initialiser(Parameter& parameter)
    {
        std::vector<std::uint32_t> values;
        int depth = 0;
        // A comma inside brackets separates values, while one at depth 0 ends this declarator. In
        // `{1, 2}, b` the loop stops before `, b`.
        while (!atEnd() && !(depth == 0 && (peekIs(";") || peekIs(",")))) {
            if (peekIs("{") || peekIs("("))
                ++depth;
            else if (peekIs("}") || peekIs(")"))
                --depth;
            // Whatever is no literal is stepped over, including brackets, commas and constructor
            // names, so float4(1, 0, 0, 1) yields the same four values as {1, 0, 0, 1}.
            if (const std::optional<double> value = literal())
                values.push_back(valueBits(parameter.type, *value));
            else
                ++at_;
        }
        if (values.size() == parameter.defaultValue.size())
            parameter.defaultValue = std::move(values);
        else if (values.size() == 1)
            std::fill(parameter.defaultValue.begin(), parameter.defaultValue.end(), values[0]);
    }

    void samplerState(Parameter& sampler)
    {
        const Token& word = identifier("'sampler_state'");
        if (word.text != "sampler_state")
            throw CompileError(word.where, "unexpected '" + word.text + "', expected 'sampler_state'");
        const SourceLocation opened = here();
        expect("{");
        while (!accept("}")) {
            // Tested here so that the error names the unclosed brace rather than the end of the
            // file.
            if (atEnd())
                throw CompileError(opened, "'{' has no matching '}'");
            const Token& state = identifier("a sampler state");
            expect("=");
            // Texture is handled apart from the state table because its value is the name of a
            // parameter. It may be written bare, as <name> or as (name).
            if (sameWord(state.text, "Texture")) {
                const bool angled = accept("<");
                const bool parenthesised = !angled && accept("(");
                const Token& texture = identifier("a texture name");
                // The lookup sees only parameters read so far, and the sampler stores the index
                // rather than the name.
                const auto found = parameterIndex_.find(texture.text);
                if (found == parameterIndex_.end() || !result_.model.parameters[found->second].isTexture())
                    throw CompileError(texture.where, "'" + texture.text + "' is no texture");
                sampler.texture = found->second;
                if (angled)
                    expect(">");
                if (parenthesised)
                    expect(")");
            } else {
                const StateInfo* info = findSamplerState(state.text);
                if (info == nullptr)
                    throw CompileError(state.where, "unknown sampler state '" + state.text + "'");
                // States are kept in source order, and a state given twice is stored twice.
                sampler.samplerStates.push_back({info->state, readStateValue(*info)});
            }
            expect(";");
        }
    }

    // A state's value: numbers and value names joined by '|'.
    std::uint32_t readStateValue(const StateInfo& info)
    {
        std::uint32_t value = 0;
        do {
            if (const std::optional<double> number = literal()) {
                // The state's kind decides the encoding: for a float state 1 is stored as
                // 0x3F800000, for others as the integer 1, so `1 | 2` gives 3.
                value |= info.kind == StateValueKind::Float ? std::bit_cast<std::uint32_t>(static_cast<float>(*number))
                                                            : valueBits(D3DXPT_INT, *number);
                // In a do-while loop `continue` goes to the condition, so a '|' after the number
                // is still read.
                continue;
            }
            const Token& word = next("a state value");
            const std::optional<DWORD> named =
                word.kind == TokenKind::Identifier ? stateValue(info.kind, word.text) : std::nullopt;
            if (!named)
                throw CompileError(word.where,
                                   "unknown value '" + word.text + "' for state '" + std::string(info.name) + "'");
            value |= *named;
        } while (accept("|"));
        return value;
    }

    void function(const Token& name)
    {
        const SourceLocation parametersOpened = here();
        expect("(");
        const auto parameters = balanced("(", ")", parametersOpened);
        if (accept(":"))
            identifier("a semantic");
        // A prototype ends here, before the map is touched, so it makes no entry.
        if (accept(";"))
            return;
        const SourceLocation opened = here();
        expect("{");
        // Overloads share one entry under their name: their identifiers gather in a single list,
        // and `where` is that of the last body read.
        ParsedFunction& parsed = result_.functions[name.text];
        parsed.where = name.where;
        // The names of the function's own parameters are not globals.
        const std::vector<std::string> own = namesIn(parameters);
        // Identifiers are added in order of first use and without repeats, also across overloads.
        // Locals and called functions remain in the list, so a name here is not necessarily a
        // global.
        for (std::string& used : namesIn(balanced("{", "}", opened)))
            if (std::find(own.begin(), own.end(), used) == own.end() &&
                std::find(parsed.names.begin(), parsed.names.end(), used) == parsed.names.end())
                parsed.names.push_back(std::move(used));
    }

    // Techniques.
    void technique()
    {
        // Steps over the keyword, which run() has already looked at.
        ++at_;
        Technique technique;
        technique.name = identifier("a technique name").text;
        technique.annotations = annotations();
        const SourceLocation opened = here();
        expect("{");
        while (!accept("}")) {
            if (atEnd())
                throw CompileError(opened, "'{' has no matching '}'");
            technique.passes.push_back(pass());
        }
        result_.model.techniques.push_back(std::move(technique));
    }

    Pass pass()
    {
        const Token& word = identifier("'pass'");
        if (word.text != "pass")
            throw CompileError(word.where, "unexpected '" + word.text + "', expected 'pass'");
        Pass pass;
        // The name is optional: after `pass`, an identifier is the name, while '<' or '{' leaves
        // it empty.
        if (!atEnd() && peek().kind == TokenKind::Identifier)
            pass.name = tokens_[at_++].text;
        pass.annotations = annotations();
        const SourceLocation opened = here();
        expect("{");
        while (!accept("}")) {
            if (atEnd())
                throw CompileError(opened, "'{' has no matching '}'");
            assignment(pass);
        }
        return pass;
    }

    void assignment(Pass& pass)
    {
        const Token& state = identifier("a state name");
        expect("=");
        // Shaders do not go into the pass's state list. A second assignment for the same kind
        // replaces the first.
        if (sameWord(state.text, "VertexShader") || sameWord(state.text, "PixelShader")) {
            const d3d9rt::ShaderKind kind =
                sameWord(state.text, "VertexShader") ? d3d9rt::ShaderKind::Vertex : d3d9rt::ShaderKind::Pixel;
            Shader& shader = kind == d3d9rt::ShaderKind::Vertex ? pass.vertexShader : pass.pixelShader;
            shader = compileStatement(kind);
        } else {
            const StateInfo* info = findRenderState(state.text);
            if (info == nullptr)
                throw CompileError(state.where, "unknown state '" + state.text + "'");
            pass.states.push_back({info->state, readStateValue(*info)});
        }
        expect(";");
    }

    // `compile vs_3_0 f(args)` or NULL.
    Shader compileStatement(d3d9rt::ShaderKind kind)
    {
        Shader shader;
        shader.kind = kind;
        const Token& word = identifier("'compile' or 'NULL'");
        // NULL gives a shader that is not present, the same as a pass that never names one, apart
        // from its kind.
        if (sameWord(word.text, "NULL"))
            return shader;
        if (word.text != "compile")
            throw CompileError(word.where, "unexpected '" + word.text + "', expected 'compile' or 'NULL'");
        shader.where = word.where;
        const Token& profile = identifier("a shader profile");
        const std::string& p = profile.text;
        const char prefix = kind == d3d9rt::ShaderKind::Vertex ? 'v' : 'p';
        // The length is tested first, so that the indexing stays in range. The prefix must suit
        // the state: ps_2_0 is refused for VertexShader, while vs_1_1 gives major 1 and minor 1.
        if (p.size() != 6 || p[0] != prefix || p[1] != 's' || p[2] != '_' || p[3] < '1' || p[3] > '3' || p[4] != '_' ||
            (p[5] != '0' && p[5] != '1'))
            throw CompileError(profile.where, "invalid profile '" + p + "' for a " +
                                                  (kind == d3d9rt::ShaderKind::Vertex ? "vertex" : "pixel") + " shader");
        shader.major = static_cast<std::uint32_t>(p[3] - '0');
        shader.minor = static_cast<std::uint32_t>(p[5] - '0');
        // The name is stored without being looked up, so the function may be defined later in the
        // source.
        shader.function = identifier("a function name").text;
        const SourceLocation opened = here();
        expect("(");
        // Only identifiers are kept from the arguments; numbers and operators are dropped.
        shader.argumentNames = namesIn(balanced("(", ")", opened));
        shader.present = true;
        return shader;
    }

    const std::vector<Token>& tokens_;
    std::size_t at_ = 0;
    ParsedEffect result_;
    // Maps a parameter's name to its index in result_.model.parameters, for finding redefinitions
    // and resolving sampler textures.
    std::unordered_map<std::string, std::uint32_t> parameterIndex_;
    std::unordered_set<std::string> structs_;
};

} // namespace

// The parser lives only for this call, and the result keeps names and texts as its own strings, so
// the tokens may be freed afterwards.
ParsedEffect parseEffect(const std::vector<Token>& tokens)
{
    return Parser(tokens).run();
}

} // namespace d3dxfx
