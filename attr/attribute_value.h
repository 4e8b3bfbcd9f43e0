#pragma once

#include "attr/attribute_types.h"

namespace Attr {

// The value of an attribute of type N, shared by every attribute that holds it.
template <int N>
class AttributeValue {
public:
    using Value = ValueOf<N>;

    virtual ~AttributeValue() = default;

    virtual void get(Value& out) const = 0;
    virtual Value get() const = 0;
    virtual ValuePass<N> ref() const = 0;
    virtual void set(ValuePass<N> value) = 0;
};

// The one implementation of AttributeValue: holds the value itself.
template <int N>
class ValueContainer final : public AttributeValue<N> {
public:
    using Value = ValueOf<N>;

    explicit ValueContainer(ValuePass<N> initial) : value(initial) {}

    void get(Value& out) const override { out = value; }
    Value get() const override { return value; }
    ValuePass<N> ref() const override { return value; }
    void set(ValuePass<N> newValue) override { value = newValue; }

private:
    Value value;
};

} // namespace Attr
