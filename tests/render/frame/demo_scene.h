#pragma once

// A scene of the demo data on the renderer: the effects "lit" and "plants" with two materials each
// and their textures, eight small meshes, and a few hundred queued draws, each with its own world
// matrix. Built on a created device, released before the device goes.

#include "render/effects/effect.h"
#include "render/effects/effect_binding.h"
#include "render/effects/material.h"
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

    // False when an effect, a texture or a mesh cannot be had.
    bool build();
    // Queues every draw and flushes it for the shadow pass, then for the opaque pass.
    void drawFrame();

private:
    bool addMaterial(const char* effect, std::initializer_list<MaterialFlagSetting> flags, const char* albedo,
                     const char* normalmap = nullptr);
    bool addMesh(std::uint32_t corners);

    std::vector<SharedPtr<CTexture>> textures_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<Geometry>> meshes_;
    std::vector<std::array<float, 16>> worlds_;
    std::vector<std::array<float, 4>> instanceData_;
    std::vector<EffectBinding> bindings_;
};

} // namespace render_testing
