/*
 * Gives each test its own windowed device and moves texels between plain memory and texture
 * levels. A test usually makes a source texture, fills it, has the image functions save it into
 * the temporary folder, loads the bytes with fromMemory and reads the result back. SetUp creates
 * the device and TearDown expects its last reference to go, so textures belong in locals of the
 * test body, which end before TearDown runs.
 */
#pragma once

// A device for the image functions' tests, and helpers that fill and read texture levels.

#include "platform/d3dx9/image/d3dx9_image.h"
#include "tests/platform/d3d9/runtime_fixture.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace image_testing {

using d3d9_testing::Ref;

// How far a channel of a JPG's decoded texel may stand from the value it should have.
inline constexpr int jpgTolerance = 12;

// The distance of two texels in the channel at the shift.
inline int channelDistance(DWORD a, DWORD b, int shift)
{
    // DWORD is unsigned, so both channels become int first: 0x10 against 0x20 then gives 16
    // instead of a wrapped difference.
    return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
}

class ImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body but still runs TearDown, which is why that
        // checks device_ for null.
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters(64, 32);
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, d3d9_testing::window(), d3d9_testing::hardwareFlags, &params,
                                     &device_),
                  D3D_OK);
    }

    void TearDown() override
    {
        if (device_ != nullptr) {
            // Release returns the references that remain, so a texture still alive here shows up
            // as a failure.
            EXPECT_EQ(device_->Release(), 0u);
        }
    }

    Ref<IDirect3DTexture9> texture(UINT width, UINT height, UINT levels, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        IDirect3DTexture9* created = nullptr;
        EXPECT_EQ(device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &created, nullptr), D3D_OK);
        return Ref<IDirect3DTexture9>(created);
    }

    // With the defaults, the level count and format come from the file. A wrong result is recorded
    // without ending the test, so callers check the returned pointer before they read texels.
    Ref<IDirect3DTexture9> fromMemory(const std::string& file, HRESULT expected = D3D_OK,
                                      UINT levels = D3DX_FROM_FILE, D3DFORMAT format = D3DFMT_UNKNOWN)
    {
        IDirect3DTexture9* created = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), D3DX_DEFAULT,
                                                      D3DX_DEFAULT, levels, 0, format, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, nullptr, nullptr, &created),
                  expected);
        return Ref<IDirect3DTexture9>(created);
    }

    // The bytes of a level, row by row without padding.
    static std::string levelBytes(IDirect3DTexture9* texture, UINT level, UINT rowBytes, UINT rows)
    {
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::string bytes;
        // Pitch may exceed rowBytes, so rows are copied one at a time.
        for (UINT row = 0; row < rows; ++row)
            bytes.append(static_cast<const char*>(locked.pBits) + row * UINT(locked.Pitch), rowBytes);
        texture->UnlockRect(level);
        return bytes;
    }

    static void fill(IDirect3DTexture9* texture, UINT level, const std::vector<DWORD>& texels, UINT width)
    {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        // Pitch counts bytes, hence the division by 4. With width 4 and a pitch of 32, texel 6 is
        // row 1, column 2, and lands at index 1 * 8 + 2 = 10.
        for (std::size_t i = 0; i < texels.size(); ++i)
            static_cast<DWORD*>(locked.pBits)[i / width * (UINT(locked.Pitch) / 4) + i % width] = texels[i];
        texture->UnlockRect(level);
    }

    // Reads four bytes per texel, so the level must have a 32-bit format; single-channel levels go
    // through levelBytes.
    static DWORD texel(IDirect3DTexture9* texture, UINT level, UINT x, UINT y)
    {
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const DWORD value = static_cast<const DWORD*>(locked.pBits)[y * (UINT(locked.Pitch) / 4) + x];
        texture->UnlockRect(level);
        return value;
    }

    Ref<IDirect3D9> d3d_ = d3d9_testing::sampleRuntime("modern_desktop.d3d9");
    IDirect3DDevice9* device_ = nullptr;
    TempFolder folder_;
};

} // namespace image_testing
