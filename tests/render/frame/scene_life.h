#pragma once

// The demo scene's life on a device created through the framework, driven as the game's main loop
// drives the renderer: the device and the renderer's creation sequence, the scene, frames drawn
// between presents, resets, and the scene, the renderer and the device let go. No step is fatal to
// the next: a failure leaves the renderer to go on with what it has, as it does in the game.
// The adapters are those of the description the runtime's environment variable names.

#include "d3dapp/d3d_application.h"
#include "tests/render/frame/demo_scene.h"

#include <optional>

namespace render_testing {

class SceneLife {
public:
    struct FrameCounts {
        unsigned draws = 0;
        // The primitives drawn, an instanced draw's counted once per instance; read from the
        // device's draw records, so 0 while the device does not record.
        unsigned drawnPrimitives = 0;
        unsigned queuedPrimitives = 0;
        bool presented = false;
    };

    // A window for the device; nothing is created yet.
    SceneLife();
    // Lets go of what is still held.
    ~SceneLife();
    SceneLife(const SceneLife&) = delete;
    SceneLife& operator=(const SceneLife&) = delete;

    // The device on the window, the renderer's creation sequence and the first scene begun. False
    // when no device could be created: the framework has said why, and nothing else can follow.
    bool create();
    // The scene's effects, textures and meshes; false when any is missing (the scene draws the rest).
    bool buildScene();
    // Queues and flushes the scene and presents it, with the draw calls the device counted meanwhile
    // and the primitives queued and drawn. When the present fails and the device waits for a reset,
    // it is reset.
    FrameCounts frame();
    // The renderer's sequences around the framework's reset of the device; false when Reset failed,
    // after which the renderer waits for the next attempt.
    bool reset();
    // The scene, the renderer's destruction sequence and the device.
    void destroy();

private:
    CD3DApplication app_{false};
    HWND window_ = nullptr;
    std::optional<DemoScene> scene_;
    bool created_ = false;
};

} // namespace render_testing
