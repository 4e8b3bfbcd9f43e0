/*
 * Checks that GrowableArray keeps its entries in order through growth, removal and a failed
 * allocation. Both storage kinds are covered: values, which are copied in and compared by their
 * bytes, and pointers, which are kept and compared as addresses. Each test builds its own array,
 * so the order of the tests does not matter.
 */
#include "d3dapp/growable_array.h"

#include "platform/alloc/velmet_test.h"

#include <gtest/gtest.h>

namespace {

TEST(GrowableArray, ValuesSurviveEveryGrowth)
{
    GrowableArray array(GrowableArray::values, sizeof(std::uint64_t));
    for (std::uint64_t i = 0; i < 100; ++i)
        ASSERT_EQ(array.append(&i), S_OK);
    ASSERT_EQ(array.count(), 100u);
    for (std::uint32_t i = 0; i < 100; ++i)
        EXPECT_EQ(array.value<std::uint64_t>(i), i);
}

TEST(GrowableArray, PointerKindStoresThePointersThemselves)
{
    int a = 1;
    int b = 2;
    GrowableArray array(GrowableArray::pointers, 1);
    array.append(&a);
    array.append(&b);
    EXPECT_EQ(array.pointer<int>(0), &a);
    EXPECT_EQ(array.pointer<int>(1), &b);
    // Equal to a in value but at another address, so finding it would mean that the pointers were
    // followed.
    int equalToA = 1;
    EXPECT_TRUE(array.hasEntry(&b));
    EXPECT_FALSE(array.hasEntry(&equalToA));
}

TEST(GrowableArray, ValueKindComparesBytes)
{
    GrowableArray array(GrowableArray::values, sizeof(int));
    const int stored = 7;
    array.append(&stored);
    const int same = 7;
    const int other = 8;
    EXPECT_TRUE(array.hasEntry(&same));
    EXPECT_FALSE(array.hasEntry(&other));
}

TEST(GrowableArray, RemoveAtMovesTheLaterEntriesDown)
{
    GrowableArray array(GrowableArray::values, sizeof(int));
    for (int i : {10, 11, 12, 13})
        array.append(&i);
    // Removes 11; 12 and 13 move down to indexes 1 and 2.
    array.removeAt(1);
    ASSERT_EQ(array.count(), 3u);
    EXPECT_EQ(array.value<int>(0), 10);
    EXPECT_EQ(array.value<int>(1), 12);
    EXPECT_EQ(array.value<int>(2), 13);
}

TEST(GrowableArray, EntrySizeZeroCannotAppend)
{
    // With no entry size there is nothing to copy, so append must refuse and leave the count at 0.
    GrowableArray array(GrowableArray::values, 0);
    const int entry = 1;
    EXPECT_EQ(array.append(&entry), E_FAIL);
    EXPECT_EQ(array.count(), 0u);
}

TEST(GrowableArray, FailedGrowthLeavesTheArrayUnchanged)
{
    GrowableArray array(GrowableArray::values, sizeof(int));
    // Sixteen entries fill the array's current storage, so the next append has to allocate and
    // meets the forced failure.
    for (int i = 0; i < 16; ++i)
        array.append(&i);
    const int next = 16;
    {
        velmet_test::ScopedAllocationFailure failure(0);
        EXPECT_EQ(array.append(&next), E_OUTOFMEMORY);
    }
    ASSERT_EQ(array.count(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(array.value<int>(static_cast<std::uint32_t>(i)), i);
    // The failure ended with its scope, so the same append now succeeds and puts 16 at index 16.
    EXPECT_EQ(array.append(&next), S_OK);
    EXPECT_EQ(array.value<int>(16), 16);
}

} // namespace
