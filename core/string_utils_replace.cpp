/*
 * Replaces text in narrow and UTF-16 strings and fills %name% placeholders from name and value
 * pairs. One template holds each algorithm, and the public overloads only fix the string type. The
 * named formatting calls parse their list into a temporary map, then run one full replacement pass
 * over a copy of the text for each map entry. A value put in by one entry can therefore be
 * expanded again by an entry that the map yields later.
 */
#include "core/string_utils.h"

namespace StringUtils {
namespace {

template <typename String>
bool replaceFirstIn(String& text, const String& what, const String& with)
{
    const auto pos = text.find(what);
    if (pos == String::npos)
        return false;
    text.replace(pos, what.size(), with);
    return true;
}

template <typename String>
bool replaceAllIn(String& text, const String& what, const String& with)
{
    // An empty `what` is found at every position, so the loop below would never end, and
    // `what.size() - 1` would wrap.
    if (what.empty())
        return false;
    // Searching again from the start after each replacement also finds occurrences that the
    // replacement formed with the text before it. Nothing before the replaced occurrence
    // matched, so the search may resume where such an occurrence could begin at the earliest.
    // That loops for ever when `with` contains `what`: then the search resumes after it.
    const bool rescan = with.find(what) == String::npos;
    bool replaced = false;
    // With "ab" replaced by nothing, "aabb" matches at 1 and becomes "ab"; the search steps back
    // one place to 0, finds the newly formed "ab" and leaves the empty text. With "a" replaced by
    // "aa", the search resumes at 0 + 2 and stops after one replacement.
    for (auto pos = text.find(what); pos != String::npos;) {
        text.replace(pos, what.size(), with);
        replaced = true;
        const auto overlap = what.size() - 1;
        pos = text.find(what, rescan ? (pos > overlap ? pos - overlap : 0) : pos + with.size());
    }
    return replaced;
}

template <typename String, typename Convert>
String substituteIn(const String& text, const NameValueMap& values, Convert convert)
{
    String result = text;
    const String percent(1, '%');
    // The placeholder is built from the name stored in the pair, not from the map key.
    for (const auto& [key, nameAndValue] : values)
        replaceAllIn(result, percent + convert(nameAndValue.first) + percent, convert(nameAndValue.second));
    return result;
}

NameValueMap parsedList(const std::string& list)
{
    NameValueMap values;
    parseNameValueList(list, values);
    return values;
}

} // namespace

bool replaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    return replaceFirstIn(text, what, with);
}

bool replaceFirst(std::u16string& text, const std::u16string& what, const std::u16string& with)
{
    return replaceFirstIn(text, what, with);
}

bool replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    return replaceAllIn(text, what, with);
}

bool replaceAll(std::u16string& text, const std::u16string& what, const std::u16string& with)
{
    return replaceAllIn(text, what, with);
}

void parseNameValueList(const std::string& list, NameValueMap& out)
{
    // An empty list leaves `out` as it was, whereas any other list replaces its contents.
    if (list.empty())
        return;
    out.clear();
    const std::vector<std::string> tokens = split(list, ", ", 0);
    // Commas and spaces both separate, so "size 10, name Bob" gives two pairs and a value cannot
    // contain a space. A last name without a value is dropped: "a, 1, b" yields only a. Writing
    // the test as `i + 1 < size` keeps it right for zero tokens, where `size - 1` would wrap.
    for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
        std::u16string name = toWide(tokens[i]);
        out[name] = {name, toWide(tokens[i + 1])};
    }
}

std::string substitute(const std::string& text, const NameValueMap& values)
{
    return substituteIn(text, values, toNarrow);
}

std::u16string substitute(const std::u16string& text, const NameValueMap& values)
{
    return substituteIn(text, values, [](const std::u16string& s) -> const std::u16string& { return s; });
}

std::string formatNamed(const std::string& text, const std::string& list)
{
    return substitute(text, parsedList(list));
}

std::u16string formatNamed(const std::u16string& text, const std::string& list)
{
    return substitute(text, parsedList(list));
}

} // namespace StringUtils
