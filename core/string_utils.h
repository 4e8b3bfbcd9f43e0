#pragma once

// Text helpers used throughout the system: ASCII case folding, numbers to text and back,
// narrow/wide conversions, search and replace, %name% substitution, splitting, trimming,
// a string hash and CRC-32.
//
// Narrow text holds bytes of the ANSI code page (UTF-8 on this platform, see
// platform/win32/codepage.h); wide text holds UTF-16 code units.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace StringUtils {

// Wide name -> (name, value), ordered by the name's code units.
using NameValueMap = std::map<std::u16string, std::pair<std::u16string, std::u16string>>;

inline const std::string emptyString{};
inline const std::u16string emptyWString{};

// Case folding touches 'A'-'Z' / 'a'-'z' only; bytes of 128 and above never change.
int toLower(int c); // c outside 0..127 is returned unchanged
void toLower(const std::string& in, std::string& out); // in and out may be the same string
void toUpper(const std::string& in, std::string& out);

std::string toString(unsigned value);
std::string toString(int value);
std::string toString(long value);
std::string toString(long long value);
// 15 significant digits; fixed notation unless the value has more than 15 digits before the
// point or is below 0.1; the point always stays: "2.", "0.5", "5.e-002", "1.e+020".
std::string toString(double value);
std::string toString(float value); // the double form of the widened value
// Exactly `decimals` digits after the point, halves rounded away from zero after 1e-8 is
// added: "3.14", "0.050", "12.", "-0.00".
std::string toString(double value, std::uint8_t decimals);

std::u16string toWString(unsigned value);
std::u16string toWString(int value);
std::u16string toWString(long value);
std::u16string toWString(double value);
std::u16string toWString(float value);
std::u16string toWString(double value, std::uint8_t decimals);

// Leading white space, optional sign, decimal digits; 0 when nothing converts; values
// beyond the 32-bit range give the nearest limit.
int toInt(const std::string& text);
// Leading white space, optional sign, digits with an optional point and exponent; 0 when
// nothing converts.
float toFloat(const std::string& text);

// Conversions that the platform refuses (malformed text) give the empty string; a NUL inside
// the text ends the result.
std::string toUtf8(const std::u16string& text);
std::u16string fromUtf8(const std::string& text);
std::u16string toWide(const std::string& text);   // from the ANSI code page
std::string toNarrow(const std::u16string& text); // to the ANSI code page

// Replaces the first occurrence of `what`; true when there was one.
bool replaceFirst(std::string& text, const std::string& what, const std::string& with);
bool replaceFirst(std::u16string& text, const std::u16string& what, const std::u16string& with);
// Replaces occurrences until none is left, so that occurrences formed by a replacement and
// the text around it are replaced too ("aab", "ab" -> "b" gives "b"). When `with` contains
// `what` each occurrence of the original text is replaced once instead, which ends.
// True when anything was replaced; an empty `what` replaces nothing.
bool replaceAll(std::string& text, const std::string& what, const std::string& with);
bool replaceAll(std::u16string& text, const std::u16string& what, const std::u16string& with);

// False for an empty part or one longer than text. With ignoreCase the slice of text is
// lower-cased before the comparison, part is not: give it in lower case.
bool startsWith(const std::string& text, const std::string& part, bool ignoreCase);
bool endsWith(const std::string& text, const std::string& part, bool ignoreCase);

// Fills out from "name, value, name, value" (split at ',' and ' '); a later pair of the same
// name wins and a last name without a value is ignored. An empty list leaves out unchanged,
// any other list replaces its contents.
void parseNameValueList(const std::string& list, NameValueMap& out);
// Replaces every "%name%" by its value, entry by entry in map order (with the semantics of
// replaceAll); the narrow form converts names and values to the ANSI code page.
std::string substitute(const std::string& text, const NameValueMap& values);
std::u16string substitute(const std::u16string& text, const NameValueMap& values);
std::string formatNamed(const std::string& text, const std::string& list);
std::u16string formatNamed(const std::u16string& text, const std::string& list);

// Appends the tokens of text separated by any character of delimiters; runs of delimiters
// give no empty tokens, an empty text gives one empty token. With maxCount n > 0, once n
// tokens (a leading delimiter counting as one) have been passed, the rest of the text is the
// last token.
void split(std::vector<std::string>& out, const std::string& text, const std::string& delimiters, unsigned maxCount);
std::vector<std::string> split(const std::string& text, const std::string& delimiters, unsigned maxCount);
void split(std::vector<std::u16string>& out, const std::u16string& text, const std::u16string& delimiters,
           unsigned maxCount);
std::vector<std::u16string> split(const std::u16string& text, const std::u16string& delimiters, unsigned maxCount);

// Removes spaces, tabs and carriage returns (not line feeds) from the chosen sides.
std::string& trim(std::string& s, bool left, bool right);
std::string& trim(const std::string& in, std::string& out, bool left, bool right);

// h = h * 5 + byte (as a signed 8-bit value) over the bytes up to the NUL, modulo 2^32.
std::uint32_t hashString(const char* text);
// CRC-32 (reflected polynomial 0xEDB88320): crc 0 starts a checksum, a previous result
// continues it. A null data pointer gives 0.
std::uint32_t crc32(std::uint32_t crc, const void* data, std::uint32_t length);
std::uint32_t crc32(const std::string& text);

} // namespace StringUtils
