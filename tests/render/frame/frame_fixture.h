#pragma once

// The whole renderer on a device of a sample runtime: created in SetUp, destroyed in TearDown
// unless the test destroyed it, with the log read back.

#include "render/frame/render_frame.h"
#include "tests/render/support/render_fixture.h"

#include <optional>

namespace render_testing {

// Whether the device has a scene begun: BeginScene refuses a second one. A scene begun by the
// question is ended again.
bool deviceInScene(IDirect3DDevice9* device);

class FrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the destruction sequence and releases the device; the device's last Release gives 0.
    void destroyDevice();
    // A new device and the creation sequence, after destroyDevice.
    void createDevice();
    // beforeReset, Reset with the device's own parameters, afterReset; the result of Reset.
    HRESULT resetDevice();

    LogCapture log;
    std::optional<DeviceGlobals> device;
};

} // namespace render_testing
