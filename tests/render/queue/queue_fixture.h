#pragma once

// A render queue on a device of the Direct3D runtime: the device made from an adapter description
// (its caps decide whether hardware instancing is there), the geometry pools, the effect pool and
// the queue initialised, effect files held in memory, and small scenes of triangle geometries,
// materials and bindings made by the test. The device records its draws and the effects log their
// calls for the test to read. The log is captured and the current directory is a temporary folder
// that receives the shader cache.

#include "platform/d3d9/d3d9_test.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"
#include "render/geometry/geometry.h"
#include "render/queue/render_queue.h"
#include "tests/core/log_capture.h"
#include "tests/platform/win32/scoped_environment.h"
#include "tests/platform/win32/temp_folder.h"
#include "tests/render/queue/queue_effect.h"
#include "tests/render/queue/queue_stages.h"
#include "tests/vfs/memory_archive.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace queue_testing {

// Adapter descriptions: a shader-model-3 card (instancing), and a shader-model-2 card without it.
std::string instancingAdapter();
std::string plainAdapter();


class QueueWorld {
public:
    // `files`: the effect files of the file system, by name.
    QueueWorld(const std::string& adapter, std::vector<memory_archive::Entry> files);
    ~QueueWorld();
    QueueWorld(const QueueWorld&) = delete;
    QueueWorld& operator=(const QueueWorld&) = delete;

    // A triangle list of `triangles` triangles on stream 0 (position, normal, texture coordinate),
    // indexed when asked; a further stream on each Direct3D stream s of `extraStreams` (one float4
    // texture coordinate of usage index s).
    Geometry* geometry(std::uint32_t triangles, bool indexed = true, std::vector<std::uint32_t> extraStreams = {});
    // A material of the effect choosing that QUALITY.
    Material* material(Effect* effect, std::int16_t quality);
    // A binding of the material whose world matrix is filled with `tag`.
    EffectBinding* binding(Material* material, float tag = 0);

    // Mounts these effect files instead of the ones before.
    void replaceFiles(std::vector<memory_archive::Entry> files);
    void setInstancing(bool on);
    // The draws the device made since the last call.
    std::vector<d3d9_test::DrawRecord> takeDraws();
    // The calls made on the compiled effect of a variant's pass type since the last call.
    std::vector<std::string> takeEffectCalls(const EffectTech& tech, std::uint32_t passType = opaque);
    // The stat lines the queue reports for a frame.
    std::vector<std::string> frameStats();

    LogCapture log;

private:
    d3dx9_test::CallLogOn callLog_;
    TempFolder folder_;
    CurrentDirectoryGuard directory_;
    ScopedEnvironment adapters_;
    QueueStages stages_;
    VFS::VFSManager manager_;
    std::deque<Geometry> geometries_;
    std::deque<VertexPool*> vertexPools_;
    std::deque<IndexPool*> indexPools_;
    std::deque<Material> materials_;
    std::deque<EffectBinding> bindings_;
    std::deque<std::array<float, 16>> worlds_;
    std::map<const void*, std::size_t> seenEffectCalls_;
};

} // namespace queue_testing
