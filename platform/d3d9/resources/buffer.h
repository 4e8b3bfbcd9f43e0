#pragma once

// Vertex and index buffers: their bytes in memory, kept from creation to destruction. Lock
// hands out a range of them, checked against the buffer's size; what is written stays until it
// is written again, across Reset for a managed buffer.
//
// A buffer holds a reference on its device from creation to its last release. A default-pool
// buffer keeps Reset from succeeding while it lives. A destroyed buffer leaves every binding
// of its device.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/ref_counted.h"

#include <memory>

namespace d3d9rt {

class Device;

template <class Interface, class Desc>
class Buffer final : public RefCounted<Interface> {
public:
    // A new buffer of desc.Size zero bytes with one reference in *buffer; E_OUTOFMEMORY
    // (D3DERR_OUTOFVIDEOMEMORY in the default pool) when its memory cannot be had.
    static HRESULT create(Device& device, const Desc& desc, Interface** buffer);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    D3DRESOURCETYPE GetType() override { return desc_.Type; }
    // SizeToLock 0 locks from the offset to the end. Locks may nest; each Unlock ends one.
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(Desc* pDesc) override;

    const Desc& desc() const { return desc_; }
    const BYTE* bytes() const { return bytes_.get(); }

private:
    Buffer(Device& device, const Desc& desc, std::unique_ptr<BYTE[]> bytes);
    ~Buffer() override;

    // What a valid Lock and Unlock do once no failure stops them.
    HRESULT grantLock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT endLock();
    // Lock and Unlock once a failure may be armed (Device::failureMayBeArmed). Out of line, so
    // that their ordinary path makes no call of its own and needs no stack frame.
    [[gnu::cold, gnu::noinline]] HRESULT lockPastArmedFailure(UINT offset, UINT size, void** data, DWORD flags);
    [[gnu::cold, gnu::noinline]] HRESULT unlockPastArmedFailure();

    Device& device_;
    const Desc desc_;
    const DWORD lockFlags_; // the flags a lock of this buffer may carry
    const std::unique_ptr<BYTE[]> bytes_;
    UINT locks_ = 0;
};

using VertexBuffer = Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

// CreateVertexBuffer and CreateIndexBuffer of a device: the arguments checked as the runtime
// checks them, then the armed failure, then the buffer.
HRESULT createVertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                           IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle);
HRESULT createIndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle);

} // namespace d3d9rt
