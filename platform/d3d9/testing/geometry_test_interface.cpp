// The test interface's part for vertex and index data, declarations and draws (d3d9_test.h).

#include "platform/d3d9/d3d9_test.h"
#include "platform/d3d9/device/device.h"
#include "platform/d3d9/resources/buffer.h"

namespace d3d9_test {
namespace {

// The cast is unchecked, so the device has to be one of this runtime. The reference is to the live
// state, which lets clearRecords and setRecording change it.
d3d9rt::DrawState& drawState(IDirect3DDevice9* device)
{
    return static_cast<d3d9rt::Device*>(device)->drawState();
}

// Copies Size bytes from the start of the buffer, so later writes to the buffer do not show in the
// result. One template serves both buffer kinds.
template <class Buffer>
std::vector<BYTE> bytesOf(const Buffer& buffer)
{
    return std::vector<BYTE>(buffer.bytes(), buffer.bytes() + buffer.desc().Size);
}

} // namespace

std::vector<LockRecord> locks(IDirect3DDevice9* device)
{
    return drawState(device).locks();
}

std::vector<DrawRecord> draws(IDirect3DDevice9* device)
{
    return drawState(device).draws();
}

void clearRecords(IDirect3DDevice9* device)
{
    drawState(device).clearRecords();
}

void setRecording(IDirect3DDevice9* device, bool on)
{
    drawState(device).setRecording(on);
}

DrawCounters drawCounters(IDirect3DDevice9* device)
{
    return drawState(device).counters();
}

std::vector<BYTE> bufferBytes(IDirect3DVertexBuffer9* buffer)
{
    // Casts to the runtime's own class, because bytes() is not reached through the public
    // interface.
    return bytesOf(*static_cast<d3d9rt::VertexBuffer*>(buffer));
}

std::vector<BYTE> bufferBytes(IDirect3DIndexBuffer9* buffer)
{
    return bytesOf(*static_cast<d3d9rt::IndexBuffer*>(buffer));
}

} // namespace d3d9_test
