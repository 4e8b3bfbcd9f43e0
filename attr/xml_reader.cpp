#include "attr/attribute_xml.h"

#include "attr/attribute_factory.h"
#include "attr/attribute_files.h"
#include "attr/object_ref.h"
#include "attr/xml_nesting.h"

#include <tinyxml.h>

namespace Attr {
namespace {

// Includes nest at most this deep. A file that includes itself, directly or
// through others, would otherwise load forever; the include past the limit
// gives no attribute.
constexpr int kMaxIncludeDepth = 8;

// Elements nest at most this deep; settings documents stay far below it.
constexpr int kMaxNesting = 256;

int includeDepth = 0;

class IncludeLevel {
public:
    IncludeLevel() { ++includeDepth; }
    ~IncludeLevel() { --includeDepth; }
    IncludeLevel(const IncludeLevel&) = delete;
    IncludeLevel& operator=(const IncludeLevel&) = delete;

    bool tooDeep() const { return includeDepth > kMaxIncludeDepth; }
};

AttributePtr readInclude(const TiXmlElement& element)
{
    const char* file = element.Attribute("file");
    if (!file)
        return {};
    const IncludeLevel level;
    if (level.tooDeep())
        return {};
    return loadAttributes(file, "");
}

void readChildren(const TiXmlElement& element, const AttributePtr& object)
{
    const ObjectRef children(object);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        children.addChild(readElement(child));
}

} // namespace

AttributePtr parseAttributes(const char* text)
{
    if (nestsDeeperThan(text, kMaxNesting))
        return {};
    TiXmlDocument document;
    // Legacy encoding: character references stand for single bytes, and no
    // byte of a name or value is taken as part of a UTF-8 sequence.
    document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return {};
    const TiXmlElement* top = document.FirstChildElement();
    const TiXmlElement* object = top ? top->FirstChildElement("object") : nullptr;
    return object ? readElement(object) : AttributePtr();
}

AttributePtr readElement(const TiXmlElement* element)
{
    if (element->ValueStr() == "include")
        return readInclude(*element);
    const char* name = element->Attribute("name");
    AttributePtr attribute = createAttribute(element->ValueStr(), name ? name : "");
    if (!attribute)
        return {};
    if (attribute->getType() == TypeObject) {
        readChildren(*element, attribute);
    } else if (const char* value = element->Attribute("value")) {
        attribute->fromString(value);
    }
    return attribute;
}

} // namespace Attr
