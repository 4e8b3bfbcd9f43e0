#include "platform/alloc/velmet.h"
#include "platform/alloc/velmet_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int constructions = 0;

struct Counted {
    Counted() { ++constructions; }
    int value = 7;
};

TEST(Velmet, AllocatesAndFrees)
{
    void* block = Mem_Alloc(64);
    ASSERT_NE(block, nullptr);
    Mem_Free(block);
    Mem_Free(nullptr);
}

TEST(Velmet, NegativeSizeGivesNull)
{
    EXPECT_EQ(Mem_Alloc(-1), nullptr);
}

TEST(Velmet, ArmedFailureSkipsTheChosenNumberOfSuccesses)
{
    velmet_test::ScopedAllocationFailure failure(2, 1);
    void* first = Mem_Alloc(8);
    void* second = Mem_Alloc(8);
    void* third = Mem_Alloc(8);
    void* fourth = Mem_Alloc(8);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    EXPECT_EQ(velmet_test::failedAllocations(), 1);
    Mem_Free(first);
    Mem_Free(second);
    Mem_Free(fourth);
}

TEST(Velmet, NewExpressionGivenNullConstructsNothing)
{
    constructions = 0;
    Counted* object = nullptr;
    {
        velmet_test::ScopedAllocationFailure failure(0, 1);
        object = new Counted;
    }
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(constructions, 0);

    Counted* array = nullptr;
    {
        velmet_test::ScopedAllocationFailure failure(0, 1);
        array = new Counted[3];
    }
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(constructions, 0);
}

TEST(Velmet, GlobalNewIsServedByTheAllocator)
{
    // Strings and containers take their memory from the allocator too.
    velmet_test::ScopedAllocationFailure failure(0, 1);
    auto* text = new std::string;
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(velmet_test::failedAllocations(), 1);
}

} // namespace
