#include "attr/attribute_xml.h"

#include "attr/object_ref.h"
#include "attr/xml_printer.h"

#include <tinyxml.h>

#include <ostream>

namespace Attr {

void writeElement(TiXmlNode* parent, const AttributePtr& attribute)
{
    if (!attribute)
        return;
    auto* element = new TiXmlElement(attribute->getTypeName());
    if (!element)
        return;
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
    if (!document)
        return nullptr;
    auto* declaration = new TiXmlDeclaration("1.0", "", "yes");
    auto* root = new TiXmlElement("root");
    if (!declaration || !root) {
        delete declaration;
        delete root;
        return nullptr;
    }
    document->LinkEndChild(declaration);
    document->LinkEndChild(root);
    writeElement(root, top);
    return document;
}

bool writeAttributes(std::ostream& out, const AttributePtr& top)
{
    std::unique_ptr<TiXmlDocument> document = buildDocument(top);
    if (!document)
        return false;
    out << printXml(*document, XmlLayout::Compact);
    return !out.fail();
}

} // namespace Attr
