#pragma once

// A scene of the demo data on the renderer: the effects "lit" and "plants" with two materials each
// and their textures, eight small meshes, and a few hundred queued draws, each with its own world
// matrix. Built on a created device, released before the device goes.

#include "render/effects/binding/effect_binding.h"
#include "render/effects/binding/material.h"
#include "render/effects/file/effect.h"
#include "render/geometry/geometry.h"
#include "render/resources/texture.h"

#include <array>
#include <memory>
#include <vector>

namespace render_testing {

class DemoScene {
public:
    static constexpr std::uint32_t materialCount = 4;
    static constexpr std::uint32_t meshCount = 8;
    static constexpr std::uint32_t drawCount = 320;
    // Draw i takes material i % 4 and mesh (i / 4) % 8: each pairing of a material and a mesh is
    // drawn drawCount / groupCount times, all of them with one instanced call per pass.
    static constexpr std::uint32_t groupCount = materialCount * meshCount;

    // False when an effect, a texture or a mesh cannot be had; the scene is built all the same,
    // without what is missing.
    bool build();
    // Queues every draw whose material and mesh were had and flushes them for the shadow pass, then
    // for the opaque pass.
    void drawFrame();
    // The primitives drawFrame queues, each draw's own counted.
    std::uint32_t queuedPrimitives() const;

private:
    // A material of the effect, null when the effect cannot be had; `complete` turns false when a
    // texture is missing.
    std::unique_ptr<Material> makeMaterial(const char* effect, std::initializer_list<MaterialFlagSetting> flags,
                                           const char* albedo, const char* normalmap, bool& complete);
    // A fan of triangles, null when its pools cannot be had or filled.
    static std::unique_ptr<Geometry> makeMesh(std::uint32_t corners);
    // The mesh of a draw, null when the draw's material or mesh is missing.
    Geometry* meshOf(std::uint32_t draw) const;

    // The shadow pass, then the opaque pass.
    static constexpr std::uint32_t passTypes[] = {2, 0};

    std::vector<SharedPtr<CTexture>> textures_;
    std::array<std::unique_ptr<Material>, materialCount> materials_;
    std::array<std::unique_ptr<Geometry>, meshCount> meshes_;
    std::vector<std::array<float, 16>> worlds_;
    std::vector<std::array<float, 4>> instanceData_;
    std::vector<EffectBinding> bindings_;
};

} // namespace render_testing
