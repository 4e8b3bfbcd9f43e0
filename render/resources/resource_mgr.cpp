/*
 * Keeps each registered resource in two maps, byName under its lower-cased name and byId under its
 * number, and changes them under one recursive lock. add fills both maps, remove and purgeUnused
 * take from both, and rename moves the name entry while the id stays. Operations call one another
 * with the lock held, which works because the thread that owns a critical section may enter it
 * again.
 */
#include "render/resources/resource_mgr.h"

#include "core/string_utils.h"

#include <cassert>

ResourceMgr::Guard::Guard(ResourceMgr& manager) : lock(manager.section)
{
    assert(std::this_thread::get_id() == manager.owner && "the resource manager belongs to the device's thread");
}

ResourceMgr::ResourceMgr() = default;

ResourceMgr::~ResourceMgr()
{
    clear();
}

bool ResourceMgr::onlyRegistryHolds(const ResourcePtr& resource)
{
    const SharedCount* count = resource.countBlock();
    // The two maps account for two uses, so a sum of 2 means no other owner; a weak reference
    // elsewhere also raises the sum and keeps the resource in use.
    return count != nullptr && count->use + count->weak == 2;
}

bool ResourceMgr::holdsName(const std::string& key, const Resource* resource) const
{
    const auto found = byName.find(key);
    return found != byName.end() && found->second.get() == resource;
}

void ResourceMgr::add(const ResourcePtr& resource, const std::string& name)
{
    const Guard guard(*this);
    std::string key;
    StringUtils::toLower(name, key);
    // A taken key leaves the map as it was and returns before an id is drawn. The resource's own
    // name is not set here, yet remove and rename look it up by that name, so it must match.
    if (!byName.emplace(key, resource).second)
        return;
    resource->id = nextId();
    byId.emplace(resource->id, resource);
}

ResourceMgr::ResourcePtr ResourceMgr::find(const std::string& name)
{
    const Guard guard(*this);
    if (name.empty())
        return {};
    StringUtils::toLower(name, scratchKey);
    const auto found = byName.find(scratchKey);
    return found == byName.end() ? ResourcePtr{} : found->second;
}

ResourceMgr::ResourcePtr ResourceMgr::findById(std::uint32_t id)
{
    const Guard guard(*this);
    const auto found = byId.find(id);
    return found == byId.end() ? ResourcePtr{} : found->second;
}

void ResourceMgr::remove(const ResourcePtr& passed)
{
    const Guard guard(*this);
    // The caller's pointer may live in a map entry that goes below.
    const ResourcePtr resource = passed;
    resource->unload();
    // A resource that add refused shares its name with the registered one: only entries that
    // hold this very resource go.
    std::string key;
    StringUtils::toLower(resource->name, key);
    if (holdsName(key, resource.get()))
        byName.erase(key);
    const auto byIdEntry = byId.find(resource->id);
    if (resource->id != 0 && byIdEntry != byId.end() && byIdEntry->second.get() == resource.get())
        byId.erase(byIdEntry);
}

void ResourceMgr::remove(const std::string& name)
{
    const Guard guard(*this);
    if (const ResourcePtr found = find(name))
        remove(found);
}

void ResourceMgr::rename(ResourcePtr resource, const std::string& newName)
{
    const Guard guard(*this);
    std::string oldKey;
    std::string newKey;
    StringUtils::toLower(resource->name, oldKey);
    StringUtils::toLower(newName, newKey);
    // A new name that differs from the old one in letter case alone has the same key, counts as
    // taken and changes nothing.
    if (!holdsName(oldKey, resource.get()) || byName.count(newKey) != 0)
        return;
    byName.erase(oldKey);
    byName.emplace(newKey, resource);
    if (&newName != &resource->name)
        resource->name = newName;
}

std::uint32_t ResourceMgr::nextId()
{
    const Guard guard(*this);
    return counter++;
}

void ResourceMgr::unloadAll()
{
    const Guard guard(*this);
    for (const auto& [key, resource] : byName)
        resource->unload();
}

void ResourceMgr::reloadAll()
{
    const Guard guard(*this);
    for (const auto& [key, resource] : byName) {
        if (!resource->loaded)
            continue;
        resource->unload();
        resource->load();
    }
}

void ResourceMgr::unloadUnused()
{
    const Guard guard(*this);
    for (const auto& [key, resource] : byName) {
        if (onlyRegistryHolds(resource))
            resource->unload();
    }
}

void ResourceMgr::purgeUnused()
{
    const Guard guard(*this);
    unloadUnused();
    for (auto entry = byName.begin(); entry != byName.end();) {
        if (!onlyRegistryHolds(entry->second)) {
            ++entry;
            continue;
        }
        // The id is read from the resource, so byId goes first, while the byName entry still keeps
        // the object alive.
        byId.erase(entry->second->id);
        entry = byName.erase(entry);
    }
}

void ResourceMgr::clear()
{
    const Guard guard(*this);
    // Owners elsewhere may keep a resource past the registry, so it is unloaded explicitly. The
    // counter is not reset, and later ids continue from it.
    unloadAll();
    byName.clear();
    byId.clear();
}
