#pragma once

// A renderer's geometry modules on a recording device of the Direct3D runtime: the framework's
// device pointer set, the pools and the declaration cache initialised, the log captured, and the
// current directory a temporary folder that receives the dump files.

#include "d3dapp/framework_globals.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "render/common/failure_note.h"
#include "render/geometry/decl_cache.h"
#include "render/geometry/geometry.h"
#include "render/geometry/index_pools.h"
#include "render/geometry/vertex_pools.h"
#include "tests/core/log_capture.h"
#include "tests/platform/win32/temp_folder.h"

#include "core/debug_stats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

class GeometryTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::current_path(folder_.path());
        setenv(d3d9_test::adapterDescriptionVariable(), D3D9_SAMPLE, 1);
        g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(g_d3d, nullptr);
        D3DPRESENT_PARAMETERS params = presentParameters();
        ASSERT_EQ(g_d3d->CreateDevice(0, D3DDEVTYPE_HAL, window(), D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                      &g_d3dDevice),
                  D3D_OK);
        d3d9_test::setRecording(g_d3dDevice, true);
        // As the renderer's creation sequence does: failures are written anew for the new device.
        FailureNote::newDeviceLife();
        IndexPools::init();
        VertexPools::init();
        DeclCache::init();
    }

    void TearDown() override
    {
        DeclCache::release();
        IndexPools::shutdown();
        VertexPools::shutdown();
        if (g_d3dDevice != nullptr) {
            EXPECT_EQ(g_d3dDevice->Release(), 0u);
        }
        g_d3dDevice = nullptr;
        if (g_d3d != nullptr)
            g_d3d->Release();
        g_d3d = nullptr;
    }

    static HWND window() { return reinterpret_cast<HWND>(std::uintptr_t{0x10}); }

    static D3DPRESENT_PARAMETERS presentParameters()
    {
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 800;
        params.BackBufferHeight = 600;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.hDeviceWindow = window();
        params.Windowed = TRUE;
        return params;
    }

    // What a dump handler of that name writes through the profiler's dump table.
    std::string dumpText(const char* name) const
    {
        DebugStats::dump(name);
        return folder_.read(std::string(name) + "Dump.txt");
    }

    // The log lines written since the last call.
    std::vector<std::string> newLogLines()
    {
        const std::vector<std::string> all = log_.messages();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seenLines_), all.end());
        seenLines_ = all.size();
        return fresh;
    }

    // A layout of the given elements on a stream.
    static VertexLayout layout(std::uint32_t stream, std::initializer_list<VertexElement> elements)
    {
        VertexLayout made{};
        made.stream = stream;
        for (const VertexElement& element : elements)
            made.elements[made.elementCount++] = element;
        return made;
    }

    TempFolder folder_;
    CurrentDirectoryGuard directory_;
    LogCapture log_;
    std::size_t seenLines_ = 0;
};
