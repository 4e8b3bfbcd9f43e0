#pragma once

#include <string>

class TiXmlDocument;

namespace Attr {

enum class XmlLayout {
    // One node per line, four spaces per level, every line ended by CR LF.
    Formatted,
    // The formatted text without line ends and leading spaces.
    Compact,
};

// The text of a document built of a declaration and elements with XML
// attributes, in the bytes of the attribute file format; other kinds of
// node are not printed.
std::string printXml(const TiXmlDocument& document, XmlLayout layout);

} // namespace Attr
