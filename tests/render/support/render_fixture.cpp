/*
 * Makes DDS files in memory, a Direct3D 9 device in the framework's globals and a mounted texture
 * folder for renderer tests. Files go into the folder before it is mounted by its relative path.
 * The device lives in globals, so two such fixtures must not overlap.
 */
#include "tests/render/support/render_fixture.h"

#include "platform/d3dx9/image/dds_format.h"
#include "tests/platform/d3d9/runtime_fixture.h"

#include <filesystem>

namespace render_testing {

std::string runtimeSample(const std::string& name)
{
    return d3d9_testing::samplePath(name);
}

std::string ddsFile(D3DFORMAT format, UINT width, UINT height, UINT levels, bool cube)
{
    const auto header = d3dximage::ddsHeader(format, width, height, levels, cube);
    EXPECT_TRUE(header.has_value());
    std::string bytes(header->begin(), header->end());
    for (UINT face = 0; face < (cube ? 6u : 1u); ++face) {
        for (UINT level = 0; level < levels; ++level) {
            // Sides halve per level and stop at 1: at level 2, 8 x 2 becomes 2 x 1.
            const auto size = d3dximage::packedLevelSize(format, std::max(1u, width >> level),
                                                         std::max(1u, height >> level));
            for (UINT i = 0; i < size.rowBytes * size.rows; ++i)
                bytes.push_back(static_cast<char>(face * 64 + level * 8 + i % 7));
        }
    }
    return bytes;
}

DeviceGlobals::DeviceGlobals(const std::string& sample, DWORD flags, UINT width, UINT height)
    : adapters_(d3d9_test::adapterDescriptionVariable(), runtimeSample(sample))
{
    // The member initialiser has set the adapter variable before the runtime is created.
    g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (g_d3d == nullptr)
        return;
    D3DPRESENT_PARAMETERS params = d3d9_testing::windowedParameters(width, height);
    g_d3d->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow, flags, &params, &g_d3dDevice);
}

DeviceGlobals::~DeviceGlobals()
{
    if (g_d3dDevice != nullptr) {
        // A count above zero means something still holds the device, such as a texture the test
        // did not release.
        EXPECT_EQ(g_d3dDevice->Release(), 0u);
    }
    if (g_d3d != nullptr)
        g_d3d->Release();
    // Cleared so that ready() of a later fixture cannot see a released device.
    g_d3dDevice = nullptr;
    g_d3d = nullptr;
}

TextureFolder::TextureFolder()
{
    folder_.makeFolder("textures");
    std::filesystem::current_path(folder_.path());
}

TextureFolder::~TextureFolder() = default;

void TextureFolder::write(const std::string& name, const std::string& bytes) const
{
    folder_.write("textures/" + name, bytes);
}

bool TextureFolder::mount()
{
    manager_ = std::make_unique<VFS::VFSManager>();
    return manager_->mount("filesystem", "textures");
}

} // namespace render_testing
