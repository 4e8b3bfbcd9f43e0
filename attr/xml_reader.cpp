#include "attr/attribute_xml.h"

#include "attr/attribute_factory.h"
#include "attr/attribute_files.h"
#include "attr/load_chain.h"
#include "attr/object_ref.h"
#include "attr/xml_nesting.h"

#include <tinyxml.h>

#include <string>
#include <utility>

namespace Attr {
namespace {

// Elements nest at most this deep; settings documents stay far below it.
constexpr int kMaxNesting = 256;

// An include past the depth limit or the load's budget gives no attribute;
// so does one of a file already being loaded (Attr::FileLoad refuses it).
AttributePtr readInclude(const TiXmlElement& element)
{
    const char* file = element.Attribute("file");
    if (!file)
        return {};
    const IncludeStep step(file);
    if (!step.admitted())
        return {};
    return loadAttributes(file, "");
}

// The text of the element's XML attribute up to its first zero byte, as the
// library's C-string access gives it (a reference may have put a zero byte
// inside): the library's own string when it holds none, else a cut copy.
// Null when the element has no such attribute.
const std::string* attributeText(const TiXmlElement& element, const std::string& name, std::string& cut)
{
    const std::string* text = element.Attribute(name);
    if (!text || text->find('\0') == std::string::npos)
        return text;
    cut = text->c_str();
    return &cut;
}

// Where and why a document that failed to parse fails: parsed again, rows and
// columns tracked this time, which the ordinary parse spares itself.
std::string parseError(const char* text)
{
    TiXmlDocument document;
    document.SetTabSize(4);
    document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
    // An error of the whole document (an empty one) has no place.
    if (document.ErrorRow() <= 0)
        return document.ErrorDesc();
    return "line " + std::to_string(document.ErrorRow()) + ", column " + std::to_string(document.ErrorCol()) + ": " +
           document.ErrorDesc();
}

void readChildren(const TiXmlElement& element, const AttributePtr& object)
{
    const ObjectRef children(object);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        children.addChild(readElement(child));
}

} // namespace

AttributePtr noTree(std::string* whyNot, std::string reason)
{
    if (whyNot)
        *whyNot = std::move(reason);
    return {};
}

AttributePtr parseAttributes(const char* text, std::string* whyNot)
{
    if (nestsDeeperThan(text, kMaxNesting))
        return noTree(whyNot, "elements nest deeper than " + std::to_string(kMaxNesting) + " levels");
    TiXmlDocument document;
    // Nodes' rows and columns are never reported: the library need not track them.
    document.SetTabSize(0);
    // Legacy encoding: character references stand for single bytes, and no
    // byte of a name or value is taken as part of a UTF-8 sequence.
    document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return whyNot ? noTree(whyNot, parseError(text)) : AttributePtr();
    const TiXmlElement* top = document.FirstChildElement();
    const TiXmlElement* object = top ? top->FirstChildElement("object") : nullptr;
    return object ? readElement(object) : noTree(whyNot, "the document holds no attribute object");
}

AttributePtr readElement(const TiXmlElement* element)
{
    if (element->ValueStr() == "include")
        return readInclude(*element);
    static const std::string nameKey = "name";
    static const std::string valueKey = "value";
    static const std::string noName;
    std::string nameCut;
    const std::string* name = attributeText(*element, nameKey, nameCut);
    AttributePtr attribute = createAttribute(element->ValueStr(), name ? *name : noName);
    if (!attribute)
        return {};
    if (attribute->getType() == TypeObject) {
        readChildren(*element, attribute);
    } else if (std::string valueCut; const std::string* value = attributeText(*element, valueKey, valueCut)) {
        attribute->fromString(*value);
    }
    return attribute;
}

} // namespace Attr
