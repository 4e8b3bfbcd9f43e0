#pragma once

#include "attr/attribute_object.h"

namespace Attr {

// A non-owning view through which the child operations are applied to an
// object attribute. Each operation works on the object the attribute holds at
// the time of the call. Applied to a null attribute, to an attribute of
// another type or to an object attribute without an object, the view acts as
// an empty object that stores nothing: lookups miss and creations give null.
class ObjectRef {
public:
    explicit ObjectRef(AbstractAttribute* attribute) : attribute(attribute) {}
    explicit ObjectRef(const AttributePtr& attribute) : attribute(attribute.get()) {}

    const AttributePtr& find(const std::string& name) const;
    AttributePtr create(int type, const std::string& name) const;

    // With create, the child under name whatever its type, or a new one of
    // type N; without, the child under name or null.
    template <int N>
    AttributePtr getChild(const std::string& name, bool create) const
    {
        return getChild(name, create, N);
    }

    void addChild(const AttributePtr& child) const;

    ChildMap::const_iterator childrenBegin() const;
    ChildMap::const_iterator childrenEnd() const;

    const AttributePtr& findPath(const PathNode& path) const;
    AttributePtr getOrCreatePath(const PathNode& path, int type) const;
    std::string pathOf(const AttributePtr& child) const;
    bool renamePath(const PathNode& path, const PathNode& newPath) const;

private:
    AttributePtr getChild(const std::string& name, bool create, int type) const;

    template <class Operation, class Otherwise>
    decltype(auto) apply(Operation operation, Otherwise otherwise) const;

    AbstractAttribute* attribute;
};

} // namespace Attr
