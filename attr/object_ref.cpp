/*
 * Carries each child operation from an attribute to the object it holds, with a fallback where
 * there is none. The public operations all go through apply, which fetches the object anew and
 * runs one of two callables: the operation itself or the substitute result. Nothing is cached
 * between calls, so two calls in a row can meet different objects if the attribute's value is
 * replaced in between.
 */
#include "attr/object_ref.h"

namespace Attr {

namespace {

const ChildMap& noChildren()
{
    static const ChildMap empty;
    return empty;
}

AttributePtr noAttribute()
{
    return {};
}

} // namespace

// Applies operation to the attribute's object, held for the time of the call,
// or gives otherwise() when the attribute holds no object.
template <class Operation, class Otherwise>
decltype(auto) ObjectRef::apply(Operation operation, Otherwise otherwise) const
{
    const SharedPtr<AttributeObject> object = attribute ? attribute->getObject() : SharedPtr<AttributeObject>();
    // Both callables must return the same type: mixing a reference with a value would make the
    // conditional yield a temporary copy.
    return object ? operation(*object) : otherwise();
}

const AttributePtr& ObjectRef::find(const std::string& name) const
{
    // The lambda has to spell out its reference return type; without it the result would be a
    // copy, and the caller would get a reference to a dead temporary.
    return apply([&](AttributeObject& object) -> const AttributePtr& { return object.find(name); }, nullAttribute);
}

AttributePtr ObjectRef::create(int type, const std::string& name) const
{
    return apply([&](AttributeObject& object) { return object.create(type, name); }, noAttribute);
}

AttributePtr ObjectRef::getChild(const std::string& name, bool create, int type) const
{
    return apply([&](AttributeObject& object) { return create ? object.getOrCreate(name, type) : object.find(name); },
                 noAttribute);
}

void ObjectRef::addChild(const AttributePtr& child) const
{
    // Without an object the child is dropped, and the caller gets no sign of it.
    apply([&](AttributeObject& object) { object.insert(child); }, [] {});
}

ChildMap::const_iterator ObjectRef::childrenBegin() const
{
    // Must fall back to the same map as childrenEnd, since iterators of different containers
    // cannot be compared; a loop over no object then ends at once.
    return apply([](AttributeObject& object) { return object.childrenBegin(); },
                 [] { return noChildren().begin(); });
}

ChildMap::const_iterator ObjectRef::childrenEnd() const
{
    return apply([](AttributeObject& object) { return object.childrenEnd(); }, [] { return noChildren().end(); });
}

const AttributePtr& ObjectRef::findPath(const PathNode& path) const
{
    return apply([&](AttributeObject& object) -> const AttributePtr& { return object.findPath(path); },
                 nullAttribute);
}

AttributePtr ObjectRef::getOrCreatePath(const PathNode& path, int type) const
{
    return apply([&](AttributeObject& object) { return object.getOrCreatePath(path, type); }, noAttribute);
}

std::string ObjectRef::pathOf(const AttributePtr& child) const
{
    return apply([&](AttributeObject& object) { return object.pathOf(child); }, [] { return std::string(); });
}

bool ObjectRef::renamePath(const PathNode& path, const PathNode& newPath) const
{
    return apply([&](AttributeObject& object) { return object.renamePath(path, newPath); }, [] { return false; });
}

} // namespace Attr
