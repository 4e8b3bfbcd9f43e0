/*
 * Builds a small scene from effects, textures and generated meshes, then queues it once per pass.
 * build makes the materials and meshes first, because each binding is initialised with a material
 * and gets the addresses of its own world matrix and instance data. The scene owns all of these,
 * and the queue is handed pointers to its bindings and meshes. meshOf alone decides whether a draw
 * takes part, so drawFrame and queuedPrimitives agree even when something could not be made.
 */
#include "tests/render/frame/demo_scene.h"

#include "render/queue/render_queue.h"
#include "render/resources/texture_manager.h"
#include "render/shaders/fx_param_texture.h"

#include <algorithm>
#include <cmath>

namespace render_testing {
namespace {

// A material's choice of a flag's value, both by name.
MaterialFlagSetting flag(const char* name, const char* value)
{
    // The name has to be one FxFlags knows, since its description is read at once.
    const FxFlagDesc& desc = *FxFlags::byName(name);
    return {desc.id, static_cast<std::int16_t>(FxFlags::valueCode(desc, value))};
}

} // namespace

bool DemoScene::build()
{
    bool complete = true;
    materials_ = {makeMaterial("lit", {flag("QUALITY", "low")}, "stone.dds", nullptr, complete),
                  makeMaterial("lit", {flag("USE_NORMALMAP", "true"), flag("QUALITY", "medium")}, "metal.dds",
                               "flat_normal.dds", complete),
                  makeMaterial("plants", {flag("PLANT_TYPE", "SPRITE")}, "leaves.png", nullptr, complete),
                  makeMaterial("plants", {flag("PLANT_TYPE", "GRASS")}, "grass.png", nullptr, complete)};
    // The meshes get 3 to 10 corners, and so as many triangles, which gives each a size of its
    // own.
    for (std::uint32_t i = 0; i < meshCount; ++i)
        meshes_[i] = makeMesh(3 + i);

    // All three are sized before the loop: growing them later would move the elements whose
    // addresses the bindings are given.
    worlds_.resize(drawCount);
    instanceData_.resize(drawCount);
    bindings_.resize(drawCount);
    for (std::uint32_t i = 0; i < drawCount; ++i) {
        // The last row holds the position, on a grid 16 wide: draw 37 stands at x = 5, z = 2.
        worlds_[i] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(i % 16), 0, float(i / 16), 1};
        instanceData_[i] = {0.5f, 0.25f, 0, float(i)};
        Material* material = materials_[i % materialCount].get();
        // The binding is left without a material, which is what meshOf looks at to leave the draw
        // out.
        if (material == nullptr)
            continue;
        EffectBinding& binding = bindings_[i];
        binding.init(material);
        binding.setInstance_mWorld(worlds_[i].data(), 1);
        binding.setInstance_vInstData(instanceData_[i].data(), 1);
        binding.setInstance_vInstData1(instanceData_[i].data(), 1);
    }
    return complete && std::ranges::all_of(materials_, [](const auto& material) { return material != nullptr; }) &&
           std::ranges::all_of(meshes_, [](const auto& mesh) { return mesh != nullptr; });
}

std::unique_ptr<Material> DemoScene::makeMaterial(const char* effectName,
                                                  std::initializer_list<MaterialFlagSetting> flags,
                                                  const char* albedo, const char* normalmap, bool& complete)
{
    Effect* effect = Effect::getEffect(effectName);
    // `complete` is not touched here; build finds the missing effect by the null material.
    if (effect == nullptr)
        return nullptr;
    auto material = std::make_unique<Material>();
    material->effect = effect;
    for (const MaterialFlagSetting& flag : flags)
        material->flagSettings[material->flagSettingCount++] = flag;
    const auto slotOf = [&](std::uint32_t id) { return effect->paramSlot[FxScopeMaterial][id]; };
    for (const auto& [parameter, name] : {std::pair{"tAlbedo", albedo}, std::pair{"tNormalmap", normalmap}}) {
        const std::uint32_t id = FxParams::idByName(parameter);
        // A texture that was not asked for, or that the effect has no slot for, is no loss, so
        // `complete` keeps its value.
        if (name == nullptr || slotOf(id) < 0)
            continue;
        ResourceMgr* manager = Render::getTextureManager();
        const SharedPtr<CTexture> texture = manager ? manager->getTexture(name, {}, true) : SharedPtr<CTexture>{};
        if (!texture || !texture->isLoaded()) {
            complete = false;
            continue;
        }
        FxParamValue& value = material->values[slotOf(id)];
        value.paramId = id;
        storeTexture(value, texture.get());
        // The value was given a bare pointer; this reference keeps the texture alive for as long
        // as the scene.
        textures_.push_back(texture);
    }
    if (const std::uint32_t vMatProp = FxParams::idByName("vMatProp"); slotOf(vMatProp) >= 0) {
        FxParamValue& value = material->values[slotOf(vMatProp)];
        value.paramId = vMatProp;
        const float properties[4] = {0.5f, 0, 0, 1};
        std::copy(std::begin(properties), std::end(properties), value.floats());
    }
    return material;
}

// A flat fan of triangles around the centre, as an indexed triangle list.
std::unique_ptr<Geometry> DemoScene::makeMesh(std::uint32_t corners)
{
    // The rim takes vertices 0 to corners - 1 and the centre comes last, at index `corners`.
    VertexPool* vertices = VertexPools::allocStatic(VertexPools::getBuiltinLayout(1), corners + 1);
    IndexPool* indices = IndexPools::allocStatic(corners * 3);
    auto* vertex = vertices == nullptr ? nullptr : static_cast<float*>(vertices->lock(0, 0));
    auto* index = indices == nullptr ? nullptr : static_cast<std::uint16_t*>(indices->lock(0, 0));
    if (vertex != nullptr) {
        for (std::uint32_t i = 0; i <= corners; ++i) {
            const float angle = 6.2831853f * float(i) / float(corners);
            const float x = i == corners ? 0 : std::cos(angle), z = i == corners ? 0 : std::sin(angle);
            // Position, then the upward normal, then x and z brought from -1..1 into 0..1: the
            // centre gets 0.5, 0.5.
            const float values[8] = {x, 0, z, 0, 1, 0, 0.5f + x / 2, 0.5f + z / 2};
            std::copy(std::begin(values), std::end(values), vertex + i * 8);
        }
        vertices->unlock();
    }
    if (index != nullptr) {
        for (std::uint32_t i = 0; i < corners; ++i) {
            index[i * 3] = static_cast<std::uint16_t>(corners);
            index[i * 3 + 1] = static_cast<std::uint16_t>(i);
            // The remainder closes the fan: with 3 corners the last triangle is 3, 2, 0.
            index[i * 3 + 2] = static_cast<std::uint16_t>((i + 1) % corners);
        }
        indices->unlock();
    }
    std::unique_ptr<Geometry> mesh;
    if (vertex != nullptr && index != nullptr) {
        mesh = std::make_unique<Geometry>(3);
        mesh->addStream(vertices);
        mesh->setIndexPool(indices);
    }
    // The mesh holds its own references; pools that make no mesh go.
    VertexPools::releasePool(vertices);
    IndexPools::releasePool(indices);
    return mesh;
}

Geometry* DemoScene::meshOf(std::uint32_t draw) const
{
    // The mesh changes only after a full round of materials, so that every pairing occurs: draw 37
    // takes material 1 and mesh 1.
    Geometry* mesh = meshes_[(draw / materialCount) % meshCount].get();
    return bindings_[draw].material != nullptr ? mesh : nullptr;
}

void DemoScene::drawFrame()
{
    for (const std::uint32_t passType : passTypes) {
        for (std::uint32_t i = 0; i < drawCount; ++i) {
            if (Geometry* mesh = meshOf(i))
                RenderQueue::push(&bindings_[i], mesh);
        }
        RenderQueue::flush(passType, true);
    }
}

std::uint32_t DemoScene::queuedPrimitives() const
{
    std::uint32_t primitives = 0;
    for (std::uint32_t i = 0; i < drawCount; ++i) {
        if (const Geometry* mesh = meshOf(i))
            primitives += mesh->primitiveCount;
    }
    // The draws are pushed anew for each pass. A complete scene whose meshes count 3 to 10
    // triangles has 52 * 40 = 2080 primitives a pass, 4160 in all.
    return primitives * static_cast<std::uint32_t>(std::size(passTypes));
}

} // namespace render_testing
