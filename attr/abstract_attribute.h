#pragma once

#include "attr/attribute_types.h"
#include "core/shared_ptr.h"

#include <string>

namespace Attr {

// A named value of one of the seven types, always handled through SharedPtr;
// the null pointer stands for "no attribute".
class AbstractAttribute {
public:
    explicit AbstractAttribute(const std::string& name) : name(name) {}
    virtual ~AbstractAttribute() = default;

    AbstractAttribute(const AbstractAttribute&) = delete;
    AbstractAttribute& operator=(const AbstractAttribute&) = delete;

    virtual int getType() const = 0;
    virtual const std::string& getTypeName() const = 0;
    virtual void toString(std::string& out) const = 0;
    virtual std::string toString() const = 0;
    virtual void fromString(const std::string& text) = 0;

    // A new attribute of the same type named newName (this name when null).
    // Values of types 0 to 5 stay shared with this attribute; an object gets a
    // child map of its own at every level, and with deep every child value
    // is detached.
    virtual SharedPtr<AbstractAttribute> clone(const char* newName, bool deep) const = 0;

    // Gives the attribute a holder of its own with a copy of its value.
    virtual void detach() = 0;

    void fromString(const char* text) { fromString(std::string(text)); }

    // The object an attribute of type 6 holds; null for every other type.
    SharedPtr<AttributeObject> getObject() const;

    // Case-sensitive, any bytes; the key under which a parent keeps it.
    std::string name;
};

using AttributePtr = SharedPtr<AbstractAttribute>;

} // namespace Attr
