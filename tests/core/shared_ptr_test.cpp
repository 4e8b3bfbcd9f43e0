/*
 * Checks when SharedPtr deletes its object, by letting test objects count their own destructions
 * in integers of the test. Copies and conversions share one count block, and the object dies when
 * the last holder lets go.
 */
#include "core/shared_ptr.h"

#include <gtest/gtest.h>

namespace {

// The counter belongs to the test and must outlive the object, so tests declare it before the
// holders.
struct Tracked {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    virtual ~Tracked() { ++*deaths; }
    int* deaths;
};

struct Derived : Tracked {
    Derived(int* deaths, int* derivedDeaths) : Tracked(deaths), derivedDeaths(derivedDeaths) {}
    // Runs before the base destructor, so a complete deletion raises both counters.
    ~Derived() override { ++*derivedDeaths; }
    int* derivedDeaths;
};

TEST(SharedPtr, NullHolderIsEmptyAndHasNoCountBlock)
{
    SharedPtr<Tracked> empty(nullptr);
    SharedPtr<Tracked> copy(empty);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.countBlock(), nullptr);
    EXPECT_EQ(copy.countBlock(), nullptr);
}

TEST(SharedPtr, ObjectDiesWithTheLastOfThreeCopies)
{
    int deaths = 0;
    {
        SharedPtr<Tracked> a(new Tracked(&deaths));
        {
            SharedPtr<Tracked> b(a);
            SharedPtr<Tracked> c = b;
            EXPECT_EQ(a.useCount(), 3);
            EXPECT_EQ(a.countBlock()->weak, 0);
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(a.useCount(), 1);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SharedPtr, AssigningTheSameObjectChangesNothing)
{
    int deaths = 0;
    SharedPtr<Tracked> a(new Tracked(&deaths));
    SharedPtr<Tracked> b(a);
    // The reference makes the self-assignment below an ordinary copy assignment from a const
    // holder.
    const SharedPtr<Tracked>& self = a;
    a = self;
    EXPECT_EQ(a.useCount(), 2);
    // Both hold the same object, so the count must end at 2 again, neither 3 nor 1.
    a = b;
    EXPECT_EQ(a.useCount(), 2);
    EXPECT_EQ(deaths, 0);
}

TEST(SharedPtr, AssigningEmptyToTheOnlyHolderDeletesTheObject)
{
    int deaths = 0;
    SharedPtr<Tracked> a(new Tracked(&deaths));
    a = SharedPtr<Tracked>();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(a.countBlock(), nullptr);
}

TEST(SharedPtr, AssigningAChildHolderOverItsParentsLastHolder)
{
    // The holder assigned to is the last holder of an object that owns the only
    // holder of the new object.
    struct Node : Tracked {
        explicit Node(int* deaths) : Tracked(deaths) {}
        SharedPtr<Tracked> child;
    };
    int deaths = 0;
    auto* node = new Node(&deaths);
    node->child = SharedPtr<Tracked>(new Tracked(&deaths));
    SharedPtr<Tracked> a(node);
    // Releasing the node destroys its child holder, the source of this assignment. The new object
    // must therefore be counted before the old one is released; only the node dies, and one holder
    // remains.
    a = node->child;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a.useCount(), 1);
}

TEST(SharedPtr, BaseHolderDeletesTheWholeDerivedObject)
{
    int deaths = 0;
    int derivedDeaths = 0;
    {
        SharedPtr<Tracked> base(new Derived(&deaths, &derivedDeaths));
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(derivedDeaths, 1);
}

TEST(SharedPtr, BaseHolderConvertedFromDerivedHolderSharesTheCount)
{
    int deaths = 0;
    int derivedDeaths = 0;
    SharedPtr<Derived> derived(new Derived(&deaths, &derivedDeaths));
    {
        // The converted holder joins the existing count; a separate one would delete the object at
        // the end of this block.
        SharedPtr<Tracked> base = derived;
        EXPECT_EQ(derived.useCount(), 2);
        EXPECT_TRUE(base == derived);
    }
    EXPECT_EQ(derived.useCount(), 1);
    EXPECT_EQ(deaths, 0);
}

} // namespace
