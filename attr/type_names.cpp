#include "attr/attribute_types.h"

#include <array>

namespace Attr {

namespace {

// Names by type id; they are also the element names of the XML format.
const std::array<std::string, TypeCount>& typeNames()
{
    static const std::array<std::string, TypeCount> names{
        "binary", "boolean", "widestring", "integer", "float", "string", "object"};
    return names;
}

const std::string& emptyTypeName()
{
    static const std::string empty;
    return empty;
}

} // namespace

const std::string& getTypeName(int type)
{
    if (type < 0 || type >= TypeObject)
        return emptyTypeName();
    return typeNames()[type];
}

const std::string& getTypeNameOf(int type)
{
    return type == TypeObject ? typeNames()[TypeObject] : getTypeName(type);
}

} // namespace Attr
