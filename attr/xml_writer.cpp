/*
 * Turns an attribute tree into XML by two routes that share the constants below. writeElement and
 * buildDocument make a TinyXML document, while printDocument sends the tree straight to an
 * XmlPrinter through printElement. writeAttributes takes the first route, so a change to the
 * element shape has to be made in both.
 */
#include "attr/attribute_xml.h"

#include "attr/object_ref.h"
#include "attr/xml_printer.h"

#include <tinyxml.h>

#include <ostream>

namespace Attr {
namespace {

// The declaration and the top element of every document written.
constexpr char kXmlVersion[] = "1.0";
constexpr char kXmlEncoding[] = "";
constexpr char kXmlStandalone[] = "yes";
constexpr char kRootName[] = "root";

// Prints the element that writeElement makes of the attribute, straight from
// the attribute tree. value is scratch space for the text forms of values.
void printElement(XmlPrinter& printer, const AbstractAttribute& attribute, int depth, std::string& value)
{
    printer.openTag(attribute.getTypeName(), depth);
    printer.attribute("name", attribute.name.c_str());
    if (attribute.getType() != TypeObject) {
        attribute.toString(value);
        printer.attribute("value", value.c_str());
        printer.closeEmptyTag();
        return;
    }
    const SharedPtr<AttributeObject> object = attribute.getObject();
    // An object without children ends as an empty tag, as TinyXML prints an element that has no
    // child nodes.
    if (!object || object->childrenBegin() == object->childrenEnd()) {
        printer.closeEmptyTag();
        return;
    }
    printer.closeTag();
    // The recursion can share one scratch string because a leaf prints its text before it returns
    // and an object keeps nothing in it.
    for (auto child = object->childrenBegin(); child != object->childrenEnd(); ++child)
        printElement(printer, *child->second, depth + 1, value);
    printer.endTag(attribute.getTypeName(), depth);
}

} // namespace

void writeElement(TiXmlNode* parent, const AttributePtr& attribute)
{
    // A null top thus leaves the root empty, matching the early return in printDocument.
    if (!attribute)
        return;
    auto* element = new TiXmlElement(attribute->getTypeName());
    // LinkEndChild keeps this very node and takes ownership, so it can still be filled through the
    // pointer and must not be deleted here.
    parent->LinkEndChild(element);
    element->SetAttribute("name", attribute->name.c_str());
    if (attribute->getType() == TypeObject) {
        const ObjectRef object(attribute);
        for (auto child = object.childrenBegin(); child != object.childrenEnd(); ++child)
            writeElement(element, child->second);
    } else {
        element->SetAttribute("value", attribute->toString().c_str());
    }
}

std::unique_ptr<TiXmlDocument> buildDocument(const AttributePtr& top)
{
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument);
    auto* declaration = new TiXmlDeclaration(kXmlVersion, kXmlEncoding, kXmlStandalone);
    auto* root = new TiXmlElement(kRootName);
    document->LinkEndChild(declaration);
    document->LinkEndChild(root);
    writeElement(root, top);
    return document;
}

std::string printDocument(const AttributePtr& top, XmlLayout layout)
{
    XmlPrinter printer(layout);
    printer.declaration(kXmlVersion, kXmlEncoding, kXmlStandalone);
    printer.openTag(kRootName, 0);
    if (!top) {
        printer.closeEmptyTag();
        return printer.takeText();
    }
    printer.closeTag();
    std::string value;
    printElement(printer, *top, 1, value);
    printer.endTag(kRootName, 0);
    return printer.takeText();
}

bool writeAttributes(std::ostream& out, const AttributePtr& top)
{
    out << printXml(*buildDocument(top), XmlLayout::Compact);
    // Also false if the stream had already failed before the call.
    return !out.fail();
}

} // namespace Attr
