#include "attr/xml_printer.h"

#include "attr/xml_escape.h"

#include <tinyxml.h>

namespace Attr {
namespace {

class Printer {
public:
    explicit Printer(XmlLayout layout) : formatted(layout == XmlLayout::Formatted) {}

    void printNode(const TiXmlNode& node, int depth)
    {
        if (const TiXmlElement* element = node.ToElement())
            printElement(*element, depth);
        else if (const TiXmlDeclaration* declaration = node.ToDeclaration())
            printDeclaration(*declaration);
    }

    std::string text;

private:
    void beginLine(int depth)
    {
        if (formatted)
            text.append(4 * static_cast<std::size_t>(depth), ' ');
    }

    void endLine()
    {
        if (formatted)
            text += "\r\n";
    }

    void printPseudoAttribute(const char* name, const char* value)
    {
        if (*value == '\0')
            return;
        text += ' ';
        text += name;
        text += '=';
        appendQuotedValue(text, value);
    }

    void printDeclaration(const TiXmlDeclaration& declaration)
    {
        text += "<?xml";
        printPseudoAttribute("version", declaration.Version());
        printPseudoAttribute("encoding", declaration.Encoding());
        printPseudoAttribute("standalone", declaration.Standalone());
        text += " ?>";
        endLine();
    }

    void printElement(const TiXmlElement& element, int depth)
    {
        beginLine(depth);
        text += '<';
        text += element.ValueStr();
        for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
            text += ' ';
            text += attribute->NameTStr();
            text += '=';
            appendQuotedValue(text, attribute->Value());
        }
        if (element.NoChildren()) {
            text += " />";
            endLine();
            return;
        }
        text += '>';
        endLine();
        for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
            printNode(*child, depth + 1);
        beginLine(depth);
        text += "</";
        text += element.ValueStr();
        text += '>';
        endLine();
    }

    bool formatted;
};

} // namespace

std::string printXml(const TiXmlDocument& document, XmlLayout layout)
{
    Printer printer(layout);
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling())
        printer.printNode(*node, 0);
    return std::move(printer.text);
}

} // namespace Attr
