/*
 * Cuts text into tokens at any character of a delimiter set, and trims blanks from the ends of
 * narrow strings. The splitting overloads that take a vector append to it without clearing it,
 * while the others return a fresh one. Both trimming forms first count the blanks at each end and
 * then cut, so they agree on what a blank is.
 */
#include "core/string_utils.h"

namespace StringUtils {
namespace {

template <typename String>
void splitInto(std::vector<String>& out, const String& text, const String& delimiters, unsigned maxCount)
{
    constexpr auto none = String::npos;
    typename String::size_type pos = 0;
    // `count` numbers the turns of the loop. On the turn equal to `maxCount` the rest goes out
    // uncut, so "a b c" with a limit of 1 gives "a" and "b c". A limit of 0 means no limit.
    for (unsigned count = 0;; ++count) {
        const auto delimiter = pos >= text.size() ? none : text.find_first_of(delimiters, pos);
        // Equality means there is nothing to store: either the text starts with a delimiter, or a
        // trailing delimiter has left both values at npos, where substr would throw. Empty text
        // does not meet it (npos against 0) and yields one empty token.
        if (delimiter != pos) {
            if (delimiter == none || (maxCount != 0 && count == maxCount)) {
                out.push_back(text.substr(pos));
                return;
            }
            out.push_back(text.substr(pos, delimiter - pos));
        }
        if (delimiter == none)
            return;
        // Skips the whole run of delimiters, so "a,,b" gives two tokens and no empty one between
        // them.
        pos = text.find_first_not_of(delimiters, delimiter + 1);
    }
}

template <typename String>
std::vector<String> splitNew(const String& text, const String& delimiters, unsigned maxCount)
{
    std::vector<String> tokens;
    tokens.reserve(5);
    splitInto(tokens, text, delimiters, maxCount);
    return tokens;
}

// A line feed is not counted as blank, so trimming stops at it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

struct Blanks {
    std::string::size_type leading = 0;
    std::string::size_type trailing = 0;
};

Blanks countBlanks(const std::string& s, bool left, bool right)
{
    Blanks blanks;
    while (left && blanks.leading < s.size() && isBlank(s[blanks.leading]))
        ++blanks.leading;
    // The trailing count may use only what the leading count left over. For three spaces trimmed
    // on both sides, leading is 3 and trailing 0; without this bound the two would add up to more
    // than the length.
    const auto kept = s.size() - blanks.leading;
    while (right && blanks.trailing < kept && isBlank(s[s.size() - 1 - blanks.trailing]))
        ++blanks.trailing;
    return blanks;
}

} // namespace

void split(std::vector<std::string>& out, const std::string& text, const std::string& delimiters, unsigned maxCount)
{
    splitInto(out, text, delimiters, maxCount);
}

std::vector<std::string> split(const std::string& text, const std::string& delimiters, unsigned maxCount)
{
    return splitNew(text, delimiters, maxCount);
}

void split(std::vector<std::u16string>& out, const std::u16string& text, const std::u16string& delimiters,
           unsigned maxCount)
{
    splitInto(out, text, delimiters, maxCount);
}

std::vector<std::u16string> split(const std::u16string& text, const std::u16string& delimiters, unsigned maxCount)
{
    return splitNew(text, delimiters, maxCount);
}

std::string& trim(std::string& s, bool left, bool right)
{
    const Blanks blanks = countBlanks(s, left, right);
    s.erase(s.size() - blanks.trailing);
    s.erase(0, blanks.leading);
    return s;
}

std::string& trim(const std::string& in, std::string& out, bool left, bool right)
{
    const Blanks blanks = countBlanks(in, left, right);
    // For "  ab " the counts are 2 and 1, so two characters are taken from position 2. substr
    // builds a new string before the assignment, so `in` and `out` may be the same object.
    out = in.substr(blanks.leading, in.size() - blanks.leading - blanks.trailing);
    return out;
}

} // namespace StringUtils
