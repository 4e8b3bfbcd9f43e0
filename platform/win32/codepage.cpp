/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Both public calls hand their
 * reader and writer to the same loop, convert, which checks the arguments, decodes from the source
 * and encodes into an Output that stores or merely counts. The code page only decides whether a
 * call is accepted, since one UTF-8 codec serves all that are. Failures return 0 through fail,
 * which sets the last error.
 */
#include "platform/win32/codepage.h"

#include "platform/win32/last_error.h"

#include <optional>
#include <type_traits>

namespace {

bool isSupported(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == CP_UTF8;
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Reads one code point of UTF-8 at `pos` and moves past it; nothing for a malformed sequence.
std::optional<char32_t> readUtf8(const unsigned char*& pos, const unsigned char* end)
{
    // Needs at least one byte left, which the loop in convert ensures.
    const unsigned char lead = *pos++;
    if (lead < 0x80)
        return lead;
    int following = 0;
    char32_t code = 0;
    char32_t smallest = 0; // below it the sequence is an overlong form
    // The lead byte gives the length and the top bits: E2 82 AC starts with code 2, then becomes
    // 0x82 and 0x20AC.
    if ((lead & 0xE0) == 0xC0) {
        following = 1, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        following = 2, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        following = 3, code = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    for (; following > 0; --following) {
        // The end is tested before the byte is read, so a sequence cut off by the source length
        // fails.
        if (pos == end || (*pos & 0xC0) != 0x80)
            return std::nullopt;
        code = code << 6 | (*pos++ & 0x3F);
    }
    // C0 80 decodes to 0, below 0x80, and ED A0 80 to the surrogate D800: both are refused.
    if (code < smallest || code > 0x10FFFF || isSurrogate(code))
        return std::nullopt;
    return code;
}

// Reads one code point of UTF-16 at `pos` and moves past it; nothing for an unpaired surrogate.
std::optional<char32_t> readUtf16(const char16_t*& pos, const char16_t* end)
{
    const char32_t first = *pos++;
    if (!isSurrogate(first))
        return first;
    if (first >= 0xDC00 || pos == end || *pos < 0xDC00 || *pos > 0xDFFF)
        return std::nullopt;
    const char32_t second = *pos++;
    // For D83D DE00, 0x3D << 10 | 0x200 is 0xF600, and adding 0x10000 gives U+1F600.
    return 0x10000 + ((first - 0xD800) << 10 | (second - 0xDC00));
}

// Output of a conversion: counts every unit, stores them while they fit, and remembers
// when one did not. A capacity of 0 only counts.
template <typename Unit>
class Output {
public:
    Output(Unit* buffer, int capacity) : buffer_(buffer), capacity_(capacity) {}

    void put(char32_t unit)
    {
        if (capacity_ > 0 && count_ >= capacity_)
            overflow_ = true;
        else if (capacity_ > 0)
            buffer_[count_] = static_cast<Unit>(unit);
        ++count_;
    }
    int count() const { return count_; }
    bool overflowed() const { return overflow_; }

private:
    Unit* buffer_;
    int capacity_;
    int count_ = 0;
    bool overflow_ = false;
};

// Expects a code point the reader has accepted; a surrogate would be written as it stands.
void writeUtf16(char32_t code, Output<char16_t>& out)
{
    if (code < 0x10000) {
        out.put(code);
        return;
    }
    code -= 0x10000;
    out.put(0xD800 + (code >> 10));
    out.put(0xDC00 + (code & 0x3FF));
}

void writeUtf8(char32_t code, Output<char>& out)
{
    if (code < 0x80) {
        out.put(code);
    } else if (code < 0x800) {
        out.put(0xC0 | code >> 6);
        out.put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out.put(0xE0 | code >> 12);
        out.put(0x80 | (code >> 6 & 0x3F));
        out.put(0x80 | (code & 0x3F));
    } else {
        out.put(0xF0 | code >> 18);
        out.put(0x80 | (code >> 12 & 0x3F));
        out.put(0x80 | (code >> 6 & 0x3F));
        out.put(0x80 | (code & 0x3F));
    }
}

// Counts the NUL too, so that it is converted and included in the result: "ab" gives 3.
template <typename Unit>
int lengthWithNul(const Unit* text)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    return length + 1;
}

int fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// The argument checks, the measure-or-convert protocol and the error reporting that both
// directions share; `read` and `write` are the two encodings.
template <typename From, typename To, typename Read, typename Write>
int convert(UINT codePage, const From* source, int sourceLength, To* target, int targetCapacity, Read read,
            Write write)
{
    if (!isSupported(codePage) || source == nullptr || sourceLength == 0 || sourceLength < -1 ||
        targetCapacity < 0 || (target == nullptr && targetCapacity != 0))
        return fail(ERROR_INVALID_PARAMETER);
    if (sourceLength == -1)
        sourceLength = lengthWithNul(source);

    using Input = std::conditional_t<std::is_same_v<From, char>, const unsigned char*, const From*>;
    // Narrow text is read as unsigned bytes, because a negative char would pass for ASCII in
    // readUtf8.
    auto pos = reinterpret_cast<Input>(source);
    const auto end = pos + sourceLength;
    Output<To> out(target, targetCapacity);
    while (pos != end) {
        // Each read moves pos by at least one element, so the loop ends. Units already stored stay
        // in the target when a later one is malformed.
        const std::optional<char32_t> code = read(pos, end);
        if (!code)
            return fail(ERROR_NO_UNICODE_TRANSLATION);
        write(*code, out);
    }
    // Checked only after the whole source, so malformed text past the capacity is reported as such
    // and not as a short buffer.
    if (out.overflowed())
        return fail(ERROR_INSUFFICIENT_BUFFER);
    return out.count();
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                        int wideCapacity)
{
    return convert(codePage, multiByte, multiByteLength, wide, wideCapacity, readUtf8, writeUtf16);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR wide, int wideLength, LPSTR multiByte,
                        int multiByteCapacity, LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr))
        return fail(ERROR_INVALID_PARAMETER);
    const int result = convert(codePage, wide, wideLength, multiByte, multiByteCapacity, readUtf16, writeUtf8);
    // A failed call leaves the caller's flag as it was.
    if (result != 0 && usedDefaultChar != nullptr)
        *usedDefaultChar = FALSE;
    return result;
}
