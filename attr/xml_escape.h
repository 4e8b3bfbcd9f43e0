#pragma once

#include <string>

namespace Attr {

// Appends text, up to its first zero byte, as a quoted XML attribute value:
// enclosed in apostrophes when it holds a double quote, else in double
// quotes. "&", "<", ">", the double quote and the apostrophe become their
// entities, every other byte outside 0x20..0x7E becomes "&#xHH;", and a
// character reference "&#xHH;" already in the text is copied as it stands.
void appendQuotedValue(std::string& out, const char* text);

} // namespace Attr
