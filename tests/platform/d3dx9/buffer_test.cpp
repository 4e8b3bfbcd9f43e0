/*
 * Checks that a D3DX buffer starts zeroed, lives until its last reference is released, and that a
 * failed creation returns an error code.
 */
#include "platform/alloc/velmet_test.h"
#include "platform/d3dx9/d3dx9_types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(D3DXBuffer, HoldsZeroedBytesUntilTheLastRelease)
{
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(16, &buffer), D3D_OK);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetBufferSize(), 16u);
    const BYTE zeros[16] = {};
    EXPECT_EQ(std::memcmp(buffer->GetBufferPointer(), zeros, sizeof zeros), 0);
    // Creation handed over one reference, so this makes two and both Releases are needed.
    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST(D3DXBuffer, AnEmptyBufferStillHasAPointer)
{
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(0, &buffer), D3D_OK);
    // A size of 0 is valid: the pointer is non-null, but there are no bytes behind it to read.
    EXPECT_NE(buffer->GetBufferPointer(), nullptr);
    EXPECT_EQ(buffer->GetBufferSize(), 0u);
    buffer->Release();
}

TEST(D3DXBuffer, FailsWithoutMemoryOrTarget)
{
    // Starts non-null, so that the null below shows the failing call wrote to it.
    ID3DXBuffer* buffer = reinterpret_cast<ID3DXBuffer*>(1);
    {
        velmet_test::ScopedAllocationFailure failing(0, 2);
        EXPECT_EQ(D3DXCreateBuffer(64, &buffer), E_OUTOFMEMORY);
    }
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(D3DXCreateBuffer(64, nullptr), D3DERR_INVALIDCALL);
}

} // namespace
