// The resource registry: names, ids, removal, renaming and the bulk operations.

#include "render/resources/resource_mgr.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A resource with no data behind it. It keeps the loaded flag as a real one would and counts the
// calls, so a test can tell a reload from a resource that was simply left alone.
class CountingResource : public Resource {
public:
    void load() override
    {
        ++loads;
        loaded = true;
    }
    void unload() override
    {
        ++unloads;
        loaded = false;
    }

    int loads = 0;
    int unloads = 0;
};

using Ptr = SharedPtr<Resource>;

// A resource asked for as loaded has already been through `load` once, so its count starts at 1
// before the manager sees it.
Ptr makeResource(const std::string& name, bool loaded = false)
{
    auto* resource = new CountingResource();
    resource->setName(name);
    if (loaded)
        resource->load();
    return Ptr(resource);
}

// The cast is unchecked, so it holds only for resources that came from `makeResource`.
CountingResource& counts(const Ptr& resource)
{
    return static_cast<CountingResource&>(*resource);
}

class ResourceMgrTest : public testing::Test {
protected:
    // The pointer comes back even if the manager refused the resource; the id tells which
    // happened. Keeping the result counts as a use of the resource, dropping it leaves the manager
    // as the only holder.
    Ptr added(const std::string& name, bool loaded = false)
    {
        Ptr resource = makeResource(name, loaded);
        manager.add(resource, name);
        return resource;
    }

    ResourceMgr manager;
};

TEST_F(ResourceMgrTest, NamesMatchWithoutAsciiCaseOnly)
{
    const Ptr first = added("Tex\\Wall.DDS");
    // Ids start at 1, which leaves 0 for a resource that is not registered.
    EXPECT_EQ(first->getId(), 1u);
    EXPECT_EQ(manager.find("tex\\wall.dds").get(), first.get());
    EXPECT_EQ(manager.find("tex/wall.dds").get(), nullptr);
    // The name holds two accented letters in UTF-8, C3 89 and C3 A9. Changing the case of the
    // plain t and of the extension still matches, but C3 A9 in place of the leading C3 89 does
    // not, because bytes outside ASCII are compared as they are.
    const Ptr accented = added("\xC3\x89t\xC3\xA9.dds");
    EXPECT_EQ(manager.find("\xC3\x89T\xC3\xA9.DDS").get(), accented.get());
    EXPECT_EQ(manager.find("\xC3\xA9t\xC3\xA9.dds").get(), nullptr);
    // An empty name still gets an id, yet a lookup by the empty name finds nothing.
    const Ptr empty = added("");
    EXPECT_EQ(manager.find("").get(), nullptr);
    EXPECT_EQ(manager.findById(empty->getId()).get(), empty.get());
}

TEST_F(ResourceMgrTest, ARefusedDuplicateLeavesTheRegisteredOneFindable)
{
    const Ptr registered = added("stone.dds");
    const Ptr duplicate = added("STONE.dds");
    EXPECT_EQ(duplicate->getId(), 0u);
    EXPECT_EQ(manager.find("stone.dds").get(), registered.get());

    // The duplicate shares its name, apart from case, with the registered resource. Renaming or
    // removing it by name alone would hit the wrong entry, so both calls must leave the registry
    // and the duplicate's own name as they were.
    manager.rename(duplicate, "moved.dds");
    manager.remove(duplicate);
    EXPECT_EQ(manager.find("stone.dds").get(), registered.get());
    EXPECT_EQ(manager.findById(registered->getId()).get(), registered.get());
    EXPECT_EQ(manager.find("moved.dds").get(), nullptr);
    EXPECT_EQ(duplicate->getName(), "STONE.dds");
}

TEST_F(ResourceMgrTest, IdsGoOnAfterRemovalAndClear)
{
    const Ptr a = added("a");
    const Ptr b = added("b", true);
    manager.remove(b);
    // Removal unloads the resource but leaves its id on the object. Id 2 is not given out again:
    // the next resource gets 3, and even `clear` does not restart the count.
    EXPECT_EQ(counts(b).unloads, 1);
    EXPECT_EQ(manager.find("b").get(), nullptr);
    EXPECT_EQ(manager.findById(2).get(), nullptr);
    EXPECT_EQ(b->getId(), 2u);
    EXPECT_EQ(added("c")->getId(), 3u);
    manager.remove(std::string("nothing"));
    manager.clear();
    EXPECT_EQ(manager.find("a").get(), nullptr);
    EXPECT_EQ(added("d")->getId(), 4u);
}

TEST_F(ResourceMgrTest, RenameMovesToAFreeNameOnly)
{
    const Ptr a = added("a");
    const Ptr b = added("b");
    // "B" is taken by the other resource once case is ignored, so the rename is refused and the
    // old name stays.
    manager.rename(a, "B");
    EXPECT_EQ(a->getName(), "a");
    manager.rename(a, "Fresh");
    EXPECT_EQ(manager.find("fresh").get(), a.get());
    EXPECT_EQ(manager.find("a").get(), nullptr);
    EXPECT_EQ(a->getName(), "Fresh");
    EXPECT_EQ(manager.findById(1).get(), a.get());
}

TEST_F(ResourceMgrTest, BulkOperationsSpareWhatCallersHold)
{
    Ptr held = added("held", true);
    // The returned pointer dies at the end of the statement, so from here only the manager holds
    // this resource, and likewise the next one.
    added("unused", true);
    added("idle");
    manager.reloadAll();
    // One load came from `makeResource` and the second from the reload. The idle resource was
    // never loaded, and a reload does not change that.
    EXPECT_EQ(counts(held).loads, 2);
    EXPECT_EQ(counts(manager.find("idle")).loads, 0);

    manager.unloadUnused();
    EXPECT_TRUE(held->isLoaded());
    EXPECT_FALSE(manager.find("unused")->isLoaded());

    manager.purgeUnused();
    EXPECT_EQ(manager.find("held").get(), held.get());
    EXPECT_EQ(manager.find("unused").get(), nullptr);
    EXPECT_EQ(manager.findById(3).get(), nullptr);
    // Unlike the two calls for unused resources, this one also unloads what a caller still holds.
    manager.unloadAll();
    EXPECT_FALSE(held->isLoaded());
}

TEST(ResourceMgrThreadTest, BelongsToTheThreadThatMadeIt)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the thread is asserted in debug builds";
#endif
    // The statement starts a thread, so the death test runs in a freshly started process instead
    // of a plain fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ResourceMgr manager;
            std::thread([&manager] { manager.find("x"); }).join();
        },
        "device's thread");
}

} // namespace
