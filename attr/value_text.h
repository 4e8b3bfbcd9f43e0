#pragma once

#include "attr/attribute_types.h"

#include <string>

// Text forms of the attribute values: the form in which each value stands in
// the XML files. Parsing never fails; text that does not parse gives the
// value stated for each type.
namespace Attr {

// base64 of the bytes; a null chunk writes as the empty text.
void formatValue(const SharedPtr<QEL::DataChunk>& value, std::string& out);
// A new owning chunk of the decoded bytes; an empty one when the text is not base64.
void parseValue(const std::string& text, SharedPtr<QEL::DataChunk>& out);

// "true" or "false"; only the exact text "true" reads as true.
void formatValue(bool value, std::string& out);
void parseValue(const std::string& text, bool& out);

// base64 of the UTF-16 code units, low byte first; a decoded zero unit ends the text.
void formatValue(const std::u16string& value, std::string& out);
void parseValue(const std::string& text, std::u16string& out);

// Decimal; reading saturates at the 32-bit bounds and stops at the first non-digit.
void formatValue(int value, std::string& out);
void parseValue(const std::string& text, int& out);

// Nine significant digits in the run-time library's form ("1.", "1.e+009");
// reading accepts "," as the decimal point.
void formatValue(double value, std::string& out);
void parseValue(const std::string& text, double& out);

// The bytes themselves.
void formatValue(const std::string& value, std::string& out);
void parseValue(const std::string& text, std::string& out);

// "{...}"; reading any text gives the null object.
void formatValue(const SharedPtr<AttributeObject>& value, std::string& out);
void parseValue(const std::string& text, SharedPtr<AttributeObject>& out);

} // namespace Attr
