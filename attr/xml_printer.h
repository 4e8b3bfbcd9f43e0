#pragma once

#include <string>
#include <string_view>

class TiXmlDocument;

namespace Attr {

enum class XmlLayout {
    // One node per line, four spaces per level, every line ended by CR LF.
    Formatted,
    // The formatted text without line ends and leading spaces.
    Compact,
};

// Writes the bytes of the attribute file format, one piece of markup at a
// time: the caller walks its tree and says where each element begins and ends.
class XmlPrinter {
public:
    explicit XmlPrinter(XmlLayout layout) : formatted(layout == XmlLayout::Formatted) {}

    // The declaration line; pseudo-attributes with an empty value are left out.
    void declaration(const char* version, const char* encoding, const char* standalone);

    // "<" and the name, at the start of the element's line.
    void openTag(std::string_view name, int depth);
    // One space and name="value" (or name='value'), the value escaped up to its first zero byte.
    void attribute(std::string_view name, const char* value);
    // Ends the tag of an element without children.
    void closeEmptyTag();
    // Ends a tag with ">": the start tag of an element whose children follow.
    void closeTag();
    // The end tag of an element with children, on its own line.
    void endTag(std::string_view name, int depth);

    std::string takeText() { return std::move(text); }

private:
    void beginLine(int depth);
    void endLine();

    bool formatted;
    std::string text;
};

// The text of a document built of a declaration and elements with XML
// attributes, in the bytes of the attribute file format; other kinds of
// node are not printed.
std::string printXml(const TiXmlDocument& document, XmlLayout layout);

} // namespace Attr
