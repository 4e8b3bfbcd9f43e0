/*
 * Writes variables as text lines into a static buffer and reads name and value pairs back through
 * a lexer. Loading looks each name up in the registry and stores its value, while loadState counts
 * the loads and tells the writer whether the current or the second value goes out. The two
 * directions also share loadFailed: once a load has met a wrong token, every later write is
 * refused.
 */
#include "core/cvar_text.h"

#include "core/cvar_registry.h"
#include "core/lexer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Set by a load that met something other than a name where a name belongs; never cleared.
constinit bool loadFailed = false;

// Appends to a fixed buffer and remembers when something did not fit.
class LineWriter {
public:
    LineWriter(char* buffer, std::uint32_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void append(std::string_view text)
    {
        // length_ never exceeds capacity_, so the subtraction cannot wrap. A piece that does not
        // fit is dropped whole, yet shorter ones after it may still be added, so the text is
        // usable only if overflow() is false.
        if (text.size() > capacity_ - length_) {
            overflow_ = true;
            return;
        }
        std::memcpy(buffer_ + length_, text.data(), text.size());
        length_ += static_cast<std::uint32_t>(text.size());
    }

    bool overflow() const { return overflow_; }
    std::uint32_t length() const { return length_; }

private:
    char* buffer_;
    std::uint32_t capacity_;
    std::uint32_t length_ = 0;
    bool overflow_ = false;
};

void writeLine(LineWriter& out, const CVar& variable)
{
    const bool second = variable.loadState == 2;
    const bool quoted = variable.type == CVarString;
    out.append(variable.name);
    out.append("\t");
    if (quoted)
        out.append("\"");
    // The formatted text may lie in the buffer cvarFormatValue shares between calls; append copies
    // it out before the next call can replace it.
    out.append(cvarFormatValue(variable.type, second ? &variable.secondString : &variable.stringValue,
                               second ? &variable.secondValue : &variable.value));
    if (quoted)
        out.append("\"");
    out.append("\t\t// ");
    out.append(variable.description);
    out.append("\n");
}

void loadValue(Lexer& lexer, CVar& variable)
{
    // Passing through text rounds the kept value, so a float of 0.12346 is remembered as 0.1235.
    // Writing the second value leaves loadState at 1.
    if (variable.loadState == 1) {
        // Keep the value from before this load, through its text form.
        variable.setFromString(cvarFormatValue(variable.type, &variable.stringValue, &variable.value), true);
    }
    if (variable.type == CVarFloat3 || variable.type == CVarFloat4) {
        // Vectors are read straight into the record, bypassing setFromString, so neither its
        // callback nor its reset of loadState happens here.
        lexer.ReadFloatArray(variable.value.floats, variable.type == CVarFloat3 ? 3 : 4);
    } else {
        LexerToken token;
        lexer.ReadToken(token);
        variable.setFromString(token.text.c_str(), false);
    }
    // For other types the state runs 0, 1, 2, and a third load gives 1 again, because
    // setFromString has just turned 2 into 0. Vectors stay at 2.
    variable.loadState = std::min(variable.loadState + 1, 2);
}

} // namespace

bool cvarWriteAll(std::uint32_t mask, char** text, std::uint32_t* length)
{
    static char buffer[cvarWriteAllCapacity];
    if (loadFailed)
        return false;
    LineWriter out(buffer, cvarWriteAllCapacity);
    for (int i = 0; i < cvarCount(); ++i) {
        const CVar& variable = *cvarAt(i);
        // A variable whose flags are 0 is never written, whatever the mask.
        if (variable.flags & mask)
            writeLine(out, variable);
    }
    if (out.overflow())
        return false;
    *text = buffer;
    *length = out.length();
    return true;
}

int cvarLoad(Lexer* lexer)
{
    while (!lexer->AtEnd()) {
        LexerToken token;
        if (!lexer->RequireTokenKind(TokenName, 0, token)) {
            // An empty token just ends the loop; only a token with text of the wrong kind marks
            // the load as failed.
            if (!token.text.empty())
                loadFailed = true;
            break;
        }
        CVar* variable = cvarFind(token.text.c_str());
        // Skipping the line keeps the unknown variable's value from being read as the next name.
        if (variable == nullptr)
            lexer->SkipLine();
        else
            loadValue(*lexer, *variable);
    }
    return 1;
}
