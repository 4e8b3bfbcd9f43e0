#pragma once

#include <map>

namespace QEL {

// Registry of creators by key. A creator offers `Product* create()`; the
// factory does not own its creators, only the map that points at them.
template <class Key, class Product, class Creator>
class Factory {
public:
    using CreatorMap = std::map<Key, Creator*>;

    virtual ~Factory() = default;

    // Enters a creator; a second entry under the same key replaces the first.
    void enter(const Key& key, Creator& creator) { creators[key] = &creator; }

    // The creator entered under key, or null.
    Creator* find(const Key& key) const
    {
        auto it = creators.find(key);
        return it == creators.end() ? nullptr : it->second;
    }

    // A new product of the creator under key (the caller owns it), or null
    // when no creator is entered there.
    Product* create(const Key& key) const
    {
        Creator* creator = find(key);
        return creator ? creator->create() : nullptr;
    }

    // Every entry, in key order.
    const CreatorMap& entries() const { return creators; }

private:
    CreatorMap creators;
};

} // namespace QEL
