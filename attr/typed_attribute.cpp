/*
 * Gives the seven attribute types their text conversion, cloning and detaching. Text goes through
 * the formatValue and parseValue overloads chosen by the value's type, and the value itself is
 * reached through the holder. Cloning shares holders, and detach ends the sharing.
 */
#include "attr/typed_attribute.h"

#include "attr/attribute_factory.h"
#include "attr/value_text.h"

namespace Attr {

template <int N>
void TypedAttribute<N>::toString(std::string& out) const
{
    formatValue(value->ref(), out);
}

template <int N>
std::string TypedAttribute<N>::toString() const
{
    std::string text;
    toString(text);
    return text;
}

template <int N>
void TypedAttribute<N>::fromString(const std::string& text)
{
    Value parsed{};
    parseValue(text, parsed);
    // Writes into the shared holder, so clones not yet detached change too. Text that does not
    // parse still replaces the old value: "yes" makes a boolean false.
    value->set(parsed);
}

template <int N>
AttributePtr TypedAttribute<N>::clone(const char* newName, bool deep) const
{
    const std::string cloneName = newName ? std::string(newName) : name;
    if constexpr (N != TypeObject) {
        (void)deep;
        // Shares the holder even for a deep clone; separating the two is left to the caller, as
        // the object branch does for its children.
        return makeSharedPtr(new TypedAttribute<N>(cloneName, value));
    } else {
        const AttributePtr copy = createAttribute(TypeObject, cloneName);
        if (!copy)
            return {};
        const SharedPtr<AttributeObject> copyObject = copy->getObject();
        const SharedPtr<AttributeObject> object = value->get();
        if (!object)
            return copy;
        // With a child integer 5, setting 7 through a shallow copy's child changes the original's
        // child as well; after a deep copy the original keeps 5.
        for (auto child = object->childrenBegin(); child != object->childrenEnd(); ++child) {
            const AttributePtr childCopy = child->second->clone(nullptr, deep);
            if (!childCopy)
                return {}; // a clone without all its children would lose data
            copyObject->insert(childCopy);
            if (deep)
                childCopy->detach();
        }
        return copy;
    }
}

template <int N>
void TypedAttribute<N>::detach()
{
    // When no new holder can be had the attribute keeps sharing the old one.
    Holder own(new ValueContainer<N>(value->ref()));
    if (own)
        value = own;
}

// The header declares these instantiations extern, so a type missing here would fail to link.
template class TypedAttribute<TypeBinary>;
template class TypedAttribute<TypeBoolean>;
template class TypedAttribute<TypeWideString>;
template class TypedAttribute<TypeInteger>;
template class TypedAttribute<TypeFloat>;
template class TypedAttribute<TypeString>;
template class TypedAttribute<TypeObject>;

} // namespace Attr
