#include "attr/xml_nesting.h"

#include <cctype>
#include <cstring>

namespace Attr {
namespace {

// The text after the first terminator, or null when there is none.
const char* skipPast(const char* text, const char* terminator)
{
    const char* found = std::strstr(text, terminator);
    return found ? found + std::strlen(terminator) : nullptr;
}

// The text after the first '>', or null when there is none.
const char* skipPastTagEnd(const char* text)
{
    const char* found = std::strchr(text, '>');
    return found ? found + 1 : nullptr;
}

// Skips a start tag from its '<' past its '>', quoted values included; sets
// empty for a tag that ends in "/>". Null when the tag does not end. A quote
// out of place makes the library refuse the tag, and the text with it, so
// reading every quote as a value's is safe.
const char* skipStartTag(const char* p, bool& empty)
{
    for (++p;;) {
        p += std::strcspn(p, "\"'>");
        if (*p == '\0')
            return nullptr;
        if (*p == '>') {
            empty = p[-1] == '/';
            return p + 1;
        }
        p = std::strchr(p + 1, *p);
        if (!p)
            return nullptr;
        ++p;
    }
}

// Skips a declaration or processing instruction ("<?") past its first '>'.
// The library reads a quoted value after '=' whole, '>' included, so when
// such a value reaches past that '>' the end is uncertain.
const char* skipDeclaration(const char* p, bool& uncertain)
{
    const char* end = std::strchr(p, '>');
    if (!end)
        return nullptr;
    for (const char* c = p; c < end; ++c) {
        if (*c != '=')
            continue;
        const char* value = c + 1;
        while (std::isspace(static_cast<unsigned char>(*value)))
            ++value;
        if (*value == '"' || *value == '\'') {
            const char* close = std::strchr(value + 1, *value);
            uncertain = uncertain || !close || close > end;
        }
    }
    return end + 1;
}

} // namespace

bool nestsDeeperThan(const char* text, int limit)
{
    int depth = 0;
    const char* p = text;
    while (p && (p = std::strchr(p, '<'))) {
        if (p[1] == '!') {
            if (std::strncmp(p, "<!--", 4) == 0)
                p = skipPast(p + 4, "-->");
            else if (std::strncmp(p, "<![CDATA[", 9) == 0)
                p = skipPast(p + 9, "]]>");
            else
                p = skipPastTagEnd(p + 2);
        } else if (p[1] == '?') {
            bool uncertain = false;
            p = skipDeclaration(p + 2, uncertain);
            if (uncertain)
                return true;
        } else if (p[1] == '/') {
            // A stray end tag gives no credit for deeper levels later.
            depth = depth > 0 ? depth - 1 : 0;
            p = skipPastTagEnd(p + 2);
        } else {
            bool empty = false;
            p = skipStartTag(p, empty);
            if (p && !empty && ++depth > limit)
                return true;
        }
    }
    return false;
}

} // namespace Attr
