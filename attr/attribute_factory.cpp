/*
 * Makes attributes with default values from a type id or a type name. The name form only finds the
 * id and hands over to the id form, whose switch turns the run-time id into a template argument.
 * Chunks and objects are allocated on each call, so two new attributes do not share one.
 */
#include "attr/attribute_factory.h"

#include "attr/typed_attribute.h"

namespace Attr {

namespace {

// An attribute holding a new default value; null when that value is an
// object or chunk that cannot be allocated.
template <int N, class Value>
AttributePtr makeWithNew(const std::string& name, Value* initial)
{
    SharedPtr<Value> owned(initial);
    return owned ? makeAttribute<N>(name, owned) : AttributePtr();
}

} // namespace

AttributePtr createAttribute(int type, const std::string& name)
{
    switch (type) {
    case TypeBinary:
        return makeWithNew<TypeBinary>(name, new QEL::DataChunk(0));
    case TypeBoolean:
        return makeAttribute<TypeBoolean>(name, false);
    case TypeWideString:
        return makeAttribute<TypeWideString>(name, std::u16string());
    case TypeInteger:
        return makeAttribute<TypeInteger>(name, 0);
    case TypeFloat:
        return makeAttribute<TypeFloat>(name, 0.0);
    case TypeString:
        return makeAttribute<TypeString>(name, std::string());
    case TypeObject:
        return makeWithNew<TypeObject>(name, new AttributeObject);
    default:
        return {};
    }
}

AttributePtr createAttribute(const std::string& typeName, const std::string& name)
{
    for (int type = 0; type < TypeCount; ++type) {
        // getTypeNameOf is needed here: getTypeName gives the empty name for id 6, so "object"
        // would match nothing.
        if (typeName == getTypeNameOf(type))
            return createAttribute(type, name);
    }
    return {};
}

} // namespace Attr
