#pragma once

// Shared set-up of the renderer's tests: the framework's globals on a device of a sample
// runtime, a log read back by the test, and a folder archive of texture files made by the test.

#include "tests/core/log_capture.h"
#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9_test.h"
#include "tests/platform/win32/scoped_environment.h"
#include "tests/platform/win32/temp_folder.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace render_testing {

// An adapter description of the runtime's samples.
std::string runtimeSample(const std::string& name);

// A DDS file of the format: levels of width x height down the chain, each face's levels filled
// with the byte pattern (face * 64 + level * 8 + offset) so that levels read back tell apart.
std::string ddsFile(D3DFORMAT format, UINT width, UINT height, UINT levels, bool cube = false);

// g_d3d and g_d3dDevice on a windowed device of the sample, for the fixture's lifetime.
class DeviceGlobals {
public:
    explicit DeviceGlobals(const std::string& sample = "modern_desktop.d3d9",
                           DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING,
                           UINT width = 64, UINT height = 32);
    ~DeviceGlobals();
    DeviceGlobals(const DeviceGlobals&) = delete;
    DeviceGlobals& operator=(const DeviceGlobals&) = delete;
    bool ready() const { return g_d3dDevice != nullptr; }

private:
    ScopedEnvironment adapters_;
};

// A folder archive mounted from a temporary folder ("textures" in it) for the fixture's lifetime.
class TextureFolder {
public:
    TextureFolder();
    ~TextureFolder();
    void write(const std::string& name, const std::string& bytes) const;
    // Mounts the folder once its files are written.
    bool mount();
    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
    CurrentDirectoryGuard directory_;
    std::unique_ptr<VFS::VFSManager> manager_;
};

} // namespace render_testing
