#pragma once

#include "attr/abstract_attribute.h"

#include <string>

namespace Attr {

// A new attribute of the type with its type's default value (a new empty
// chunk or object of its own for types 0 and 6); null for an id outside 0 to 6
// and when the attribute cannot be allocated.
AttributePtr createAttribute(int type, const std::string& name);

// The same by type name, which must equal one of the seven names exactly.
AttributePtr createAttribute(const std::string& typeName, const std::string& name);

} // namespace Attr
