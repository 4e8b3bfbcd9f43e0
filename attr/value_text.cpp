/*
 * Converts boolean, string and object values to text and back; TypedAttribute reaches these
 * overloads through the type of its value.
 */
#include "attr/value_text.h"

#include "attr/attribute_object.h"

namespace Attr {

namespace {

const std::string& trueText()
{
    static const std::string text = "true";
    return text;
}

const std::string& falseText()
{
    static const std::string text = "false";
    return text;
}

const std::string& objectText()
{
    static const std::string text = "{...}";
    return text;
}

const SharedPtr<AttributeObject>& nullObject()
{
    static const SharedPtr<AttributeObject> none;
    return none;
}

} // namespace

void formatValue(bool value, std::string& out)
{
    out = value ? trueText() : falseText();
}

void parseValue(const std::string& text, bool& out)
{
    // The comparison is exact, so "True", "1" and " true" all read as false.
    out = text == trueText();
}

void formatValue(const std::string& value, std::string& out)
{
    out = value;
}

void parseValue(const std::string& text, std::string& out)
{
    out = text;
}

void formatValue(const SharedPtr<AttributeObject>&, std::string& out)
{
    // The same text stands for any object, null or not, so children cannot be recovered from it.
    out = objectText();
}

void parseValue(const std::string&, SharedPtr<AttributeObject>& out)
{
    out = nullObject();
}

} // namespace Attr
