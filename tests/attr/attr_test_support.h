/*
 * Shortcuts for tests that look into attribute trees: they read and write typed values behind an
 * AttributePtr, build linked step paths and list child names. The template number N picks the
 * attribute type, and the caller has to know it, as nothing checks it.
 */
#pragma once

#include "attr/attribute_factory.h"
#include "attr/object_ref.h"
#include "attr/typed_attribute.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace attr_test {

template <int N>
Attr::TypedAttribute<N>& typed(const Attr::AttributePtr& attribute)
{
    // The cast is unchecked: N must match the attribute's real type, and the pointer must not be
    // null.
    return static_cast<Attr::TypedAttribute<N>&>(*attribute);
}

template <int N>
Attr::ValueOf<N> valueOf(const Attr::AttributePtr& attribute)
{
    return typed<N>(attribute).value->get();
}

template <int N>
void setValue(const Attr::AttributePtr& attribute, Attr::ValuePass<N> value)
{
    typed<N>(attribute).value->set(value);
}

template <int N>
const Attr::AttributeValue<N>* holderOf(const Attr::AttributePtr& attribute)
{
    return typed<N>(attribute).value.get();
}

// A path of the given step names, linked in order.
class Path {
public:
    Path(std::initializer_list<std::string> names) : Path(std::vector<std::string>(names)) {}

    explicit Path(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            steps.push_back(Attr::PathNode{name, nullptr});
        // Linking waits until the vector is full, because push_back may move the nodes and leave
        // earlier next pointers dangling.
        for (std::size_t i = 0; i + 1 < steps.size(); ++i)
            steps[i].next = &steps[i + 1];
    }

    // A copy's next pointers would still lead into the source's steps.
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    // Needs at least one name, since front() of an empty vector is undefined.
    operator const Attr::PathNode&() const { return steps.front(); }

private:
    std::vector<Attr::PathNode> steps;
};

// The names of an object attribute's children in iteration order.
inline std::vector<std::string> childNames(const Attr::AttributePtr& object)
{
    std::vector<std::string> names;
    const Attr::ObjectRef children(object);
    for (auto child = children.childrenBegin(); child != children.childrenEnd(); ++child)
        names.push_back(child->first);
    return names;
}

} // namespace attr_test
