/*
 * Turns a TinyXML document into text by walking its nodes and appending markup to one string.
 * printXml visits the top-level nodes, and printNode and printElement call each other down the
 * tree. An element is written in a fixed order: openTag, its attributes, then either
 * closeEmptyTag, or closeTag, the children and endTag. The layout matters only in beginLine and
 * endLine.
 */
#include "attr/xml_printer.h"

#include "attr/xml_escape.h"

#include <tinyxml.h>

namespace Attr {

void XmlPrinter::beginLine(int depth)
{
    // Depth 2 gives eight spaces; top-level nodes have depth 0 and start at the margin.
    if (formatted)
        text.append(4 * static_cast<std::size_t>(depth), ' ');
}

void XmlPrinter::endLine()
{
    if (formatted)
        text += "\r\n";
}

void XmlPrinter::declaration(const char* version, const char* encoding, const char* standalone)
{
    text += "<?xml";
    const auto pseudoAttribute = [this](std::string_view name, const char* value) {
        // With version "1.0" and the other two empty, only the version is written.
        if (*value != '\0')
            attribute(name, value);
    };
    pseudoAttribute("version", version);
    pseudoAttribute("encoding", encoding);
    pseudoAttribute("standalone", standalone);
    text += " ?>";
    endLine();
}

void XmlPrinter::openTag(std::string_view name, int depth)
{
    beginLine(depth);
    text += '<';
    text += name;
}

void XmlPrinter::attribute(std::string_view name, const char* value)
{
    text += ' ';
    // The name goes out unescaped, unlike the value, so it must already be a valid XML name.
    text += name;
    text += '=';
    appendQuotedValue(text, value);
}

void XmlPrinter::closeEmptyTag()
{
    text += " />";
    endLine();
}

void XmlPrinter::closeTag()
{
    text += '>';
    endLine();
}

void XmlPrinter::endTag(std::string_view name, int depth)
{
    beginLine(depth);
    text += "</";
    text += name;
    closeTag();
}

namespace {

void printNode(XmlPrinter& printer, const TiXmlNode& node, int depth);

void printElement(XmlPrinter& printer, const TiXmlElement& element, int depth)
{
    printer.openTag(element.ValueStr(), depth);
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        printer.attribute(attribute->NameTStr(), attribute->Value());
    // Counts nodes of any kind: an element holding only a comment still gets separate start and
    // end tags, with nothing printed between them.
    if (element.NoChildren()) {
        printer.closeEmptyTag();
        return;
    }
    printer.closeTag();
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
        printNode(printer, *child, depth + 1);
    // Takes the depth given to openTag, so that both tags line up.
    printer.endTag(element.ValueStr(), depth);
}

void printNode(XmlPrinter& printer, const TiXmlNode& node, int depth)
{
    if (const TiXmlElement* element = node.ToElement())
        printElement(printer, *element, depth);
    else if (const TiXmlDeclaration* declaration = node.ToDeclaration())
        printer.declaration(declaration->Version(), declaration->Encoding(), declaration->Standalone());
}

} // namespace

std::string printXml(const TiXmlDocument& document, XmlLayout layout)
{
    XmlPrinter printer(layout);
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling())
        printNode(printer, *node, 0);
    // Moves the text out of the printer, so this has to come after the last node.
    return printer.takeText();
}

} // namespace Attr
