/*
 * Keeps an object's children in a map keyed by name and follows paths down through nested objects.
 * The path methods handle one step at this level and pass path.next to the child object through an
 * ObjectRef, so they recurse once per step. New children come from the factory and enter the map
 * through insert; a child's own name must stay equal to its key.
 */
#include "attr/attribute_object.h"

#include "attr/attribute_factory.h"
#include "attr/object_ref.h"

namespace Attr {

const AttributePtr& nullAttribute()
{
    static const AttributePtr none;
    return none;
}

const AttributePtr& AttributeObject::find(const std::string& name) const
{
    const auto child = children.find(name);
    return child == children.end() ? nullAttribute() : child->second;
}

void AttributeObject::insert(const AttributePtr& attribute)
{
    if (attribute)
        children.try_emplace(attribute->name, attribute);
}

AttributePtr AttributeObject::create(int type, const std::string& name)
{
    AttributePtr attribute = createAttribute(type, name);
    insert(attribute);
    return attribute;
}

AttributePtr AttributeObject::create(const std::string& typeName, const std::string& name)
{
    AttributePtr attribute = createAttribute(typeName, name);
    insert(attribute);
    return attribute;
}

AttributePtr AttributeObject::getOrCreate(const std::string& name, int type)
{
    const AttributePtr& child = find(name);
    return child ? child : create(type, name);
}

bool AttributeObject::rename(const std::string& name, const std::string& newName)
{
    // Tested before the extract: with newName taken, the insert below would fail and the child
    // would be lost. An unchanged name is refused here too.
    if (children.find(newName) != children.end())
        return false;
    auto entry = children.extract(name);
    if (entry.empty())
        return false;
    entry.key() = newName;
    entry.mapped()->name = newName;
    children.insert(std::move(entry));
    return true;
}

const AttributePtr& AttributeObject::findPath(const PathNode& path) const
{
    const AttributePtr& child = find(path.name);
    if (!child || !path.next)
        return child;
    if (child->getType() != TypeObject)
        return nullAttribute();
    return ObjectRef(child).findPath(*path.next);
}

AttributePtr AttributeObject::getOrCreatePath(const PathNode& path, int type)
{
    if (!path.next)
        return getOrCreate(path.name, type);
    // Levels made on the way stay even if a later step fails: for a.b with an unknown type, a
    // missing a is created and kept, yet the result is null.
    const AttributePtr level = getOrCreate(path.name, TypeObject);
    if (!level || level->getType() != TypeObject)
        return {};
    return ObjectRef(level).getOrCreatePath(*path.next, type);
}

std::string AttributeObject::pathOf(const AttributePtr& attribute) const
{
    if (!attribute)
        return {};
    if (find(attribute->name))
        return attribute->name;
    for (const auto& [name, child] : children) {
        if (child->getType() != TypeObject)
            continue;
        // Each level puts its own name in front: y found inside child x comes back as "y" and
        // leaves as "x.y".
        const std::string below = ObjectRef(child).pathOf(attribute);
        if (!below.empty())
            return name + "." + below;
    }
    return {};
}

bool AttributeObject::renamePath(const PathNode& path, const PathNode& newPath)
{
    // Both paths must end at the same depth: a.b can become a.c, but not c.
    if (!path.next)
        return !newPath.next && rename(path.name, newPath.name);
    if (!newPath.next || path.name != newPath.name)
        return false;
    const AttributePtr& level = find(path.name);
    if (!level || level->getType() != TypeObject)
        return false;
    return ObjectRef(level).renamePath(*path.next, *newPath.next);
}

} // namespace Attr
