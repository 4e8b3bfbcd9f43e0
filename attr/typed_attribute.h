#pragma once

#include "attr/abstract_attribute.h"
#include "attr/attribute_object.h"
#include "attr/attribute_value.h"
#include "core/qel_data_chunk.h"

namespace Attr {

// The attribute of type N. Its value lives in a holder that several attributes
// may share (see clone): a set through any of them is seen by all of them
// until one detaches.
template <int N>
class TypedAttribute final : public AbstractAttribute {
public:
    using Value = ValueOf<N>;
    using Holder = SharedPtr<AttributeValue<N>>;

    // A new holder with the initial value; `value` stays null when the
    // holder cannot be allocated.
    TypedAttribute(const std::string& name, ValuePass<N> initial)
        : AbstractAttribute(name), value(new ValueContainer<N>(initial))
    {
    }

    // An attribute sharing an existing holder.
    TypedAttribute(const std::string& name, const Holder& holder) : AbstractAttribute(name), value(holder) {}

    using AbstractAttribute::fromString;

    int getType() const override { return N; }
    const std::string& getTypeName() const override { return getTypeNameOf(N); }
    void toString(std::string& out) const override;
    std::string toString() const override;
    void fromString(const std::string& text) override;
    AttributePtr clone(const char* newName, bool deep) const override;
    void detach() override;

    Holder value;
};

// A new attribute of type N holding initial in a holder of its own, or null
// when the attribute or its holder cannot be allocated.
template <int N>
AttributePtr makeAttribute(const std::string& name, ValuePass<N> initial)
{
    SharedPtr<TypedAttribute<N>> attribute(new TypedAttribute<N>(name, initial));
    if (!attribute || !attribute->value)
        return {};
    return attribute;
}

extern template class TypedAttribute<TypeBinary>;
extern template class TypedAttribute<TypeBoolean>;
extern template class TypedAttribute<TypeWideString>;
extern template class TypedAttribute<TypeInteger>;
extern template class TypedAttribute<TypeFloat>;
extern template class TypedAttribute<TypeString>;
extern template class TypedAttribute<TypeObject>;

} // namespace Attr
