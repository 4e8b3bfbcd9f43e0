#pragma once

// A registry of shared resources by normalised name (ASCII letters lower-cased) and by the id it
// hands out at registration. Every operation holds the manager's recursive lock, and the
// manager belongs to the device's thread: the services its texture loads call are not
// thread-safe, so a debug build asserts the calling thread.

#include "core/shared_ptr.h"
#include "render/resources/critical_section.h"
#include "render/resources/resource.h"

#include <cstdint>
#include <map>
#include <string>
#include <thread>

class CTexture;

class ResourceMgr {
public:
    using ResourcePtr = SharedPtr<Resource>;

    ResourceMgr();
    virtual ~ResourceMgr();
    ResourceMgr(const ResourceMgr&) = delete;
    ResourceMgr& operator=(const ResourceMgr&) = delete;

    // Registers the resource under the name, unless a resource is registered under its
    // normalised form already (the new one then keeps its id).
    void add(const ResourcePtr& resource, const std::string& name);
    ResourcePtr find(const std::string& name);
    ResourcePtr findById(std::uint32_t id);
    // Unloads the resource and takes it out of the registry.
    void remove(const ResourcePtr& resource);
    void remove(const std::string& name);
    // Moves the resource to a free name; nothing when it is not registered or the name is taken.
    virtual void rename(ResourcePtr resource, const std::string& newName);
    std::uint32_t nextId();

    void unloadAll();
    // Unloads and loads again every loaded resource.
    void reloadAll();
    // Unloads, or unregisters, every resource that nothing but the registry holds.
    void unloadUnused();
    void purgeUnused();
    void clear();

    // Textures (the texture manager's resources are all textures).
    SharedPtr<CTexture> getTexture(const std::string& name, SharedPtr<CTexture> prototype, bool load);
    SharedPtr<CTexture> findTexture(const std::string& name);

    // Visits every registered resource in ascending id order, under the lock.
    template <class Visit>
    void forEachById(Visit visit)
    {
        const Guard guard(*this);
        for (const auto& [id, resource] : byId)
            visit(resource);
    }

private:
    // The lock of one operation; a debug build checks that it runs on the manager's thread.
    class Guard {
    public:
        explicit Guard(ResourceMgr& manager);

    private:
        CriticalSectionLock lock;
    };

    static bool onlyRegistryHolds(const ResourcePtr& resource);
    // Whether the name entry under the key holds this very resource.
    bool holdsName(const std::string& key, const Resource* resource) const;

    std::map<std::uint32_t, ResourcePtr> byId;
    std::map<std::string, ResourcePtr> byName;
    std::uint32_t counter = 1;
    CriticalSection section;
    std::string scratchKey;
    const std::thread::id owner = std::this_thread::get_id();
};
