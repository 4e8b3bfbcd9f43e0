#pragma once

#include "attr/abstract_attribute.h"

#include <map>
#include <string>

namespace Attr {

// The null attribute that every lookup which finds nothing returns by reference.
const AttributePtr& nullAttribute();

// One step of a path: a child name and the next step (null at the last one).
struct PathNode {
    std::string name;
    const PathNode* next = nullptr;
};

// The children of an object attribute by name, in byte order of the names
// (unsigned bytes; a prefix comes before the longer name).
using ChildMap = std::map<std::string, AttributePtr>;

// The value of an attribute of type 6. Each child is stored under its own
// name; the first child stored under a name stays, and no operation removes
// a child (rename takes one out and puts it back under its new name).
class AttributeObject {
public:
    AttributeObject() = default;
    AttributeObject(const AttributeObject&) = delete;
    AttributeObject& operator=(const AttributeObject&) = delete;

    // The child stored under name, or nullAttribute().
    const AttributePtr& find(const std::string& name) const;

    // Stores the attribute under its name unless a child of that name exists
    // or the attribute is null.
    void insert(const AttributePtr& attribute);

    // A new attribute of the type, inserted as insert does and returned even
    // when a child of its name kept the place; null for an unknown type.
    AttributePtr create(int type, const std::string& name);
    AttributePtr create(const std::string& typeName, const std::string& name);

    // The child under name whatever its type, else create (type, name).
    AttributePtr getOrCreate(const std::string& name, int type);

    // Moves the child name to newName when it exists and newName is free.
    bool rename(const std::string& name, const std::string& newName);

    // The descendant the path names, through objects only, or nullAttribute().
    const AttributePtr& findPath(const PathNode& path) const;

    // The descendant the path names, creating missing levels as objects and a
    // missing last step with the type; null when a step is not an object.
    AttributePtr getOrCreatePath(const PathNode& path, int type);

    // The dotted path, below this object, of the first child named as the
    // attribute (this level first, then each object child in name order);
    // empty when there is none.
    std::string pathOf(const AttributePtr& attribute) const;

    // Renames the last step of path to the last step of newPath; every step
    // before it must agree in both paths and be an object.
    bool renamePath(const PathNode& path, const PathNode& newPath);

    ChildMap::const_iterator childrenBegin() const { return children.begin(); }
    ChildMap::const_iterator childrenEnd() const { return children.end(); }

private:
    ChildMap children;
};

} // namespace Attr
