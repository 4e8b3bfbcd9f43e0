/*
 * Checks who owns the bytes of a DataChunk. An owning chunk allocates and copies, a view points at
 * the caller's bytes, and copying or assigning carries the owner flag along with the data. An
 * empty chunk, whether asked for or left by a failed allocation, has null data and size 0.
 */
#include "core/qel_data_chunk.h"

#include "platform/alloc/velmet_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using QEL::DataChunk;

// The size sets the length, so the bytes need no terminator; null data gives an empty string.
std::string bytesOf(const DataChunk& chunk)
{
    return chunk.data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(chunk.data), chunk.size);
}

TEST(QelDataChunk, SizeConstructors)
{
    const DataChunk empty(0u);
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.size, 0u);
    EXPECT_TRUE(empty.owner);

    const DataChunk sized(5u);
    EXPECT_NE(sized.data, nullptr);
    EXPECT_EQ(sized.size, 5u);

    const DataChunk filled(4u, std::uint8_t{0xAB});
    EXPECT_EQ(bytesOf(filled), "\xAB\xAB\xAB\xAB");
    EXPECT_EQ(DataChunk(0u, std::uint8_t{1}).data, nullptr);
}

TEST(QelDataChunk, OwningChunkKeepsItsOwnCopy)
{
    char source[] = "abc";
    const DataChunk chunk(source, 3, true);
    source[0] = 'X';
    EXPECT_NE(static_cast<const void*>(chunk.data), source);
    EXPECT_EQ(bytesOf(chunk), "abc");
    // Zero bytes allocate nothing, even from a valid source.
    EXPECT_EQ(DataChunk(source, 0, true).data, nullptr);

    DataChunk copy(chunk);
    copy.data[0] = 'z';
    EXPECT_EQ(bytesOf(chunk), "abc");
    EXPECT_EQ(bytesOf(copy), "zbc");
    EXPECT_TRUE(copy.owner);
}

TEST(QelDataChunk, ViewAndItsCopiesShareTheBytesAndFreeNothing)
{
    char bytes[] = "view";
    {
        const DataChunk view(bytes, 4, false);
        const DataChunk copy(view);
        // This one starts as an owner of two bytes, so the assignment must also turn its owner
        // flag off.
        DataChunk assigned(2u);
        assigned = view;
        for (const DataChunk* chunk : {&view, &copy, static_cast<const DataChunk*>(&assigned)}) {
            EXPECT_EQ(static_cast<const void*>(chunk->data), bytes);
            EXPECT_EQ(chunk->size, 4u);
            EXPECT_FALSE(chunk->owner);
        }
    } // freeing the stack bytes here would crash
    EXPECT_STREQ(bytes, "view");
}

TEST(QelDataChunk, Assignment)
{
    DataChunk chunk("abc", 3, true);
    const std::uint8_t* const before = chunk.data;
    // Self-assignment must keep the same buffer; releasing it before copying would lose the
    // source.
    chunk = *&chunk;
    EXPECT_EQ(chunk.data, before);
    EXPECT_EQ(bytesOf(chunk), "abc");

    char bytes[] = "xy";
    // The reverse change: a view becomes an owner with a buffer of its own.
    DataChunk target(bytes, 2, false);
    target = chunk;
    EXPECT_TRUE(target.owner);
    EXPECT_NE(target.data, chunk.data);
    EXPECT_EQ(bytesOf(target), "abc");

    target = DataChunk(0u);
    EXPECT_EQ(target.data, nullptr);
    EXPECT_EQ(target.size, 0u);
}

TEST(QelDataChunk, FailedAllocationLeavesAnEmptyChunk)
{
    // The source is allocated before failures begin, so the three failures counted below belong to
    // the three chunks that follow.
    const DataChunk source("abc", 3, true);
    velmet_test::ScopedAllocationFailure failing(0, 3);
    const DataChunk sized(8u);
    const DataChunk filled(8u, std::uint8_t{7});
    const DataChunk copy(source);
    for (const DataChunk* chunk : {&sized, &filled, &copy}) {
        EXPECT_EQ(chunk->data, nullptr);
        EXPECT_EQ(chunk->size, 0u);
    }
    EXPECT_EQ(velmet_test::failedAllocations(), 3);
}

} // namespace
