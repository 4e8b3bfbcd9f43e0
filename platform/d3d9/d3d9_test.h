#pragma once

// Test interface of the Direct3D 9 runtime: reads what a device holds and steers what it does,
// without the system's code taking part. Every function takes a device made by this runtime.

#include "platform/d3d9/d3d9.h"

#include <array>
#include <string>
#include <vector>

namespace d3d9_test {

// The environment variable that names the adapter description file.
const char* adapterDescriptionVariable();

DWORD renderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state);
DWORD textureStageState(IDirect3DDevice9* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type);
DWORD samplerState(IDirect3DDevice9* device, DWORD sampler, D3DSAMPLERSTATETYPE type);
D3DMATRIX transform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE type);
D3DMATERIAL9 material(IDirect3DDevice9* device);

// The present parameters the device runs with, as the runtime completed them.
D3DPRESENT_PARAMETERS presentParameters(IDirect3DDevice9* device);
HWND focusWindow(IDirect3DDevice9* device);
DWORD behaviorFlags(IDirect3DDevice9* device);

// The cursor image given by SetCursorProperties: rows of A8R8G8B8 pixels, top row first.
struct Cursor {
    bool set = false;
    UINT hotSpotX = 0;
    UINT hotSpotY = 0;
    UINT width = 0;
    UINT height = 0;
    std::vector<DWORD> pixels;
};
Cursor cursor(IDirect3DDevice9* device);

// Successful Reset and Present calls.
unsigned resetCount(IDirect3DDevice9* device);
unsigned presentCount(IDirect3DDevice9* device);

// The device loses its display (TestCooperativeLevel and Present give D3DERR_DEVICELOST), then
// gets it back and waits for a Reset (D3DERR_DEVICENOTRESET).
void loseDevice(IDirect3DDevice9* device);
void regainDevice(IDirect3DDevice9* device);

// Shaders: the constant registers of each kind and the bound shader, with the name and model
// of its function.
enum class Shader { Vertex, Pixel };
std::vector<std::array<float, 4>> floatConstants(IDirect3DDevice9* device, Shader kind);
std::vector<std::array<int, 4>> intConstants(IDirect3DDevice9* device, Shader kind);
std::vector<BOOL> boolConstants(IDirect3DDevice9* device, Shader kind);
struct BoundShader {
    bool bound = false;
    std::string function;
    std::string profile;
};
BoundShader boundShader(IDirect3DDevice9* device, Shader kind);

// Calls whose next invocation can be made to fail.
// Lock and Unlock are those of vertex and index buffers.
enum class Call {
    Reset,
    Present,
    CreateOffscreenPlainSurface,
    SetCursorProperties,
    CreateVertexBuffer,
    CreateIndexBuffer,
    Lock,
    Unlock,
    CreateVertexDeclaration,
    // Textures, targets and surface copies.
    CreateTexture,
    CreateCubeTexture,
    CreateDepthStencilSurface,
    GetLevelDesc,
    SetRenderTarget,
    GetRenderTarget,
    SetDepthStencilSurface,
    GetDepthStencilSurface,
    SetViewport,
    GetViewport,
    SetTexture,
    Clear,
    StretchRect,
    count
};

// The next call of this kind on the device gives the code and does nothing else.
void failNextCall(IDirect3DDevice9* device, Call call, HRESULT code);

// Calls of every kind above on every device, counted from here: after `successes` of them the next
// `failures` give the code and do nothing else. failCalls(0, 0, S_OK) only counts them.
void failCalls(long successes, long failures, HRESULT code);
// Counts and fails no further calls; the counts so far stay.
void stopFailingCalls();
// Calls counted between failCalls and stopFailingCalls.
long countedCalls();
// The kind of the last call the plan made fail, Call::count when none.
Call lastFailedCall();

// Vertex and index data, declarations and draws. Records name buffers and declarations by their
// address; the address of a released object may come back for a new one.

// One successful Lock of a vertex or index buffer (D3DRTYPE_VERTEXBUFFER or D3DRTYPE_INDEXBUFFER).
struct LockRecord {
    const void* buffer;
    D3DRESOURCETYPE type;
    UINT offset;
    UINT size;
    DWORD flags;
};

// A stream the drawn declaration reads, as it was bound at the draw.
struct StreamRecord {
    UINT stream;
    const void* buffer;
    UINT offset;
    UINT stride;
    UINT frequency;
};

// One successful draw with its arguments (StartVertex of DrawPrimitive in baseVertex) and what
// was bound: the declaration and its elements (end entry included), the streams it reads in
// ascending order, and the index buffer (null for DrawPrimitive).
struct DrawRecord {
    bool indexed;
    D3DPRIMITIVETYPE type;
    INT baseVertex;
    UINT minVertexIndex;
    UINT numVertices;
    UINT startIndex;
    UINT primitiveCount;
    const void* declaration;
    std::vector<D3DVERTEXELEMENT9> elements;
    std::vector<StreamRecord> streams;
    const void* indexBuffer;
};

// Kept while recording is on.
std::vector<LockRecord> locks(IDirect3DDevice9* device);
std::vector<DrawRecord> draws(IDirect3DDevice9* device);
// Empties both records.
void clearRecords(IDirect3DDevice9* device);
// With recording off the device only counts its locks, draws and primitives, and keeps no record
// of them or of its Clear and StretchRect calls. Off at creation, so that a device that draws for
// long keeps nothing per frame: a test that reads the records turns it on.
void setRecording(IDirect3DDevice9* device, bool on);
struct DrawCounters {
    unsigned locks;
    unsigned draws;
    unsigned primitives;
};
DrawCounters drawCounters(IDirect3DDevice9* device);

// The bytes a buffer holds.
std::vector<BYTE> bufferBytes(IDirect3DVertexBuffer9* buffer);
std::vector<BYTE> bufferBytes(IDirect3DIndexBuffer9* buffer);

// What the device draws with (no reference is added): render target i, the depth-stencil
// surface, the viewport and the texture of a sampler stage.
IDirect3DSurface9* renderTarget(IDirect3DDevice9* device, DWORD index);
IDirect3DSurface9* depthStencilSurface(IDirect3DDevice9* device);
D3DVIEWPORT9 viewport(IDirect3DDevice9* device);
IDirect3DBaseTexture9* texture(IDirect3DDevice9* device, DWORD stage);

// Successful Clear calls made while recording, oldest first.
struct ClearRecord {
    std::vector<D3DRECT> rects;
    DWORD flags = 0;
    D3DCOLOR color = 0;
    float z = 0;
    DWORD stencil = 0;
};
std::vector<ClearRecord> clears(IDirect3DDevice9* device);

// Successful StretchRect calls made while recording, oldest first, with the rectangles they covered.
struct StretchRecord {
    IDirect3DSurface9* source = nullptr;
    RECT sourceRect{};
    IDirect3DSurface9* dest = nullptr;
    RECT destRect{};
    D3DTEXTUREFILTERTYPE filter = D3DTEXF_NONE;
};
std::vector<StretchRecord> stretches(IDirect3DDevice9* device);

// Default-pool objects of the device that keep Reset from succeeding.
unsigned defaultPoolObjects(IDirect3DDevice9* device);

} // namespace d3d9_test
