/*
 * Folds ASCII case through two tables built at compile time, and tests how a text starts or ends,
 * using the same folding when case is ignored.
 */
#include "core/string_utils.h"

#include <algorithm>
#include <array>

namespace StringUtils {
namespace {

// The C locale's case mapping of the 128 ASCII values; higher bytes are never looked up.
using CaseTable = std::array<char, 128>;

// Every value first maps to itself, then 26 letters are redirected: 'A' + 2 becomes 'a' + 2, so
// 'C' gives 'c'.
constexpr CaseTable makeCaseTable(char from, char to)
{
    CaseTable table{};
    for (int i = 0; i < 128; ++i)
        table[i] = static_cast<char>(i);
    for (int i = 0; i < 26; ++i)
        table[from + i] = static_cast<char>(to + i);
    return table;
}

constexpr CaseTable lowerTable = makeCaseTable('A', 'a');
constexpr CaseTable upperTable = makeCaseTable('a', 'A');

void fold(const CaseTable& table, const std::string& in, std::string& out)
{
    // transform writes into existing elements, so a separate output needs its size first.
    if (&in != &out)
        out.resize(in.size());
    std::transform(in.begin(), in.end(), out.begin(), [&table](char c) {
        // As a signed char, a byte of 128 or more would be negative and pass the size test wrongly
        // or index before the table.
        const auto byte = static_cast<unsigned char>(c);
        return byte < table.size() ? table[byte] : c;
    });
}

enum class Side { start, end };

// Whether the slice of text of part's length at `side` equals part.
bool sliceEquals(const std::string& text, Side side, const std::string& part, bool ignoreCase)
{
    // The length test also keeps the subtraction below from wrapping around.
    if (part.empty() || part.size() > text.size())
        return false;
    std::string slice = text.substr(side == Side::start ? 0 : text.size() - part.size(), part.size());
    if (ignoreCase)
        toLower(slice, slice);
    return slice == part;
}

} // namespace

int toLower(int c)
{
    // The cast turns negative values into large ones, so a single comparison rejects both ends of
    // the range.
    return static_cast<unsigned>(c) < lowerTable.size() ? lowerTable[c] : c;
}

void toLower(const std::string& in, std::string& out)
{
    fold(lowerTable, in, out);
}

void toUpper(const std::string& in, std::string& out)
{
    fold(upperTable, in, out);
}

bool startsWith(const std::string& text, const std::string& part, bool ignoreCase)
{
    return sliceEquals(text, Side::start, part, ignoreCase);
}

bool endsWith(const std::string& text, const std::string& part, bool ignoreCase)
{
    return sliceEquals(text, Side::end, part, ignoreCase);
}

} // namespace StringUtils
