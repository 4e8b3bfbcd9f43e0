/*
 * Matches file names against "*" and "?" patterns, ignoring ASCII case and without recursion.
 */
#include "platform/win32/name_pattern.h"

#include "platform/win32/ascii_case.h"

namespace win32 {
namespace {

// Wildcard matching with backtracking to the last '*' seen.
bool matchesWildcards(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || foldAsciiCase(pattern[p]) == foldAsciiCase(name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            // The last star takes one more character and matching restarts after it: "*ab" on
            // "aab" fails at the second "a", then succeeds from there.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool matchesNamePattern(std::string_view name, std::string_view pattern)
{
    if (matchesWildcards(name, pattern))
        return true;
    // A final ".*" may also match nothing, so "*.*" is retried as "*" and "readme.*" finds
    // "readme".
    return pattern.ends_with(".*") && matchesWildcards(name, pattern.substr(0, pattern.size() - 2));
}

} // namespace win32
