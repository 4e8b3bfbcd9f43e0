#pragma once

// The renderer's loadable object: a name, the id its manager gave it, and whether it is loaded.

#include <cstdint>
#include <string>

class Resource {
public:
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Loads the resource and sets the loaded flag on success.
    virtual void load() = 0;
    // Releases what load acquired and clears the loaded flag.
    virtual void unload() {}
    virtual void ensureLoaded()
    {
        if (!loaded)
            load();
    }
    virtual void destroy() { delete this; }
    // The name of the resource that stands in for this one when it cannot be loaded, or null.
    virtual const char* getDefaultName() const { return nullptr; }

    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }
    std::uint32_t getId() const { return id; }
    bool isLoaded() const { return loaded; }

protected:
    Resource() = default;

    std::string name;    // exactly as given, not normalised
    std::uint32_t id = 0; // 0 until a manager registers it
    bool loaded = false;

    friend class ResourceMgr;
};
