/*
 * Tests the type id first, because the static_cast to the object attribute is itself unchecked.
 */
#include "attr/abstract_attribute.h"

#include "attr/typed_attribute.h"

namespace Attr {

SharedPtr<AttributeObject> AbstractAttribute::getObject() const
{
    if (getType() != TypeObject)
        return {};
    return static_cast<const TypedAttribute<TypeObject>*>(this)->value->get();
}

} // namespace Attr
