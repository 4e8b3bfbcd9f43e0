/*
 * Creates vertex and index buffers over a zeroed block of ordinary memory and hands out pointers
 * into that block. Creation runs in a fixed order: check the arguments, ask the device for an
 * armed failure, then allocate. Lock and Unlock follow the same order and share a count of open
 * locks, so each successful Unlock must be matched by an earlier Lock. The device is told of each
 * buffer's birth, locks and death, and the buffer's own reference keeps it alive until the
 * destructor ends.
 */
#include "platform/d3d9/resources/buffer.h"

#include "platform/d3d9/device/device.h"
#include "platform/d3d9/resources/device_reference.h"

#include <new>

namespace d3d9rt {
namespace {

constexpr DWORD knownUsages = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
constexpr DWORD knownLockFlags = D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK | D3DLOCK_NOOVERWRITE | D3DLOCK_DISCARD;
// These two flags are taken out of knownLockFlags for a buffer created without D3DUSAGE_DYNAMIC.
constexpr DWORD dynamicLockFlags = D3DLOCK_NOOVERWRITE | D3DLOCK_DISCARD;

// What every buffer creation refuses: no memory asked for, a pool buffers cannot live in, a
// dynamic buffer the runtime would have to manage, unknown usages, shared handles.
bool acceptsBuffer(UINT length, DWORD usage, D3DPOOL pool, const void* target, const HANDLE* sharedHandle)
{
    const bool knownPool = pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED || pool == D3DPOOL_SYSTEMMEM;
    const bool dynamicManaged = (usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED;
    // Every bit of usage outside knownUsages refuses the buffer, so a newly supported usage has to
    // be added there first.
    return target != nullptr && sharedHandle == nullptr && length > 0 && knownPool && !dynamicManaged &&
           (usage & ~knownUsages) == 0;
}

} // namespace

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::create(Device& device, const Desc& desc, Interface** buffer)
{
    // The trailing () zeroes the bytes. With nothrow, a failed allocation gives null and becomes
    // an HRESULT below instead of an exception, and *buffer is written only on success.
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[desc.Size]());
    Buffer* created = bytes ? new (std::nothrow) Buffer(device, desc, std::move(bytes)) : nullptr;
    if (created == nullptr)
        return desc.Pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    *buffer = created;
    return D3D_OK;
}

template <class Interface, class Desc>
Buffer<Interface, Desc>::Buffer(Device& device, const Desc& desc, std::unique_ptr<BYTE[]> bytes)
    : device_(device),
      desc_(desc),
      lockFlags_((desc.Usage & D3DUSAGE_DYNAMIC) != 0 ? knownLockFlags : knownLockFlags & ~dynamicLockFlags),
      bytes_(std::move(bytes))
{
    // These two calls are undone by the destructor, so the pool passed here must be the one passed
    // there; desc_ is const and keeps it so.
    device_.AddRef();
    device_.resourceCreated(desc_.Pool);
}

template <class Interface, class Desc>
Buffer<Interface, Desc>::~Buffer()
{
    // The bindings and the resource count are settled while the device surely exists. Release
    // comes last because it may drop the final reference to the device.
    device_.drawState().forget(static_cast<Interface*>(this));
    device_.resourceDestroyed(desc_.Pool);
    device_.Release();
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::GetDevice(IDirect3DDevice9** ppDevice)
{
    return handOutDevice(device_, ppDevice);
}

// Expects a range Lock has already checked. The pointer leads into the buffer's own memory, not a
// copy, so what the caller writes shows in bytes() at once.
template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::grantLock(UINT offset, UINT size, void** data, DWORD flags)
{
    ++locks_;
    *data = bytes_.get() + offset;
    return device_.drawState().recordLock(static_cast<Interface*>(this), desc_.Type, offset, size, flags);
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::endLock()
{
    --locks_;
    return D3D_OK;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags)
{
    // Only dynamic buffers take the discard and no-overwrite flags.
    if (ppbData == nullptr || (Flags & ~lockFlags_) != 0 || OffsetToLock > desc_.Size)
        return D3DERR_INVALIDCALL;
    // Cannot wrap, since the offset is at most Size. With Size 100 and offset 60, rest is 40: size
    // 0 locks 40 bytes and size 41 is refused. Offset 100 with size 0 passes as an empty range.
    const UINT rest = desc_.Size - OffsetToLock;
    const UINT size = SizeToLock == 0 ? rest : SizeToLock;
    if (size > rest)
        return D3DERR_INVALIDCALL;
    if (Device::failureMayBeArmed()) [[unlikely]]
        return lockPastArmedFailure(OffsetToLock, size, ppbData, Flags);
    return grantLock(OffsetToLock, size, ppbData, Flags);
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::lockPastArmedFailure(UINT offset, UINT size, void** data, DWORD flags)
{
    // An armed failure returns before grantLock, so neither the lock count nor *data changes.
    const HRESULT failure = device_.takeArmedFailure(d3d9_test::Call::Lock);
    return FAILED(failure) ? failure : grantLock(offset, size, data, flags);
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Unlock()
{
    // Refusing here keeps the unsigned count from wrapping below zero.
    if (locks_ == 0)
        return D3DERR_INVALIDCALL;
    if (Device::failureMayBeArmed()) [[unlikely]]
        return unlockPastArmedFailure();
    return endLock();
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::unlockPastArmedFailure()
{
    // A failed Unlock leaves the lock open, and the caller still owes one.
    const HRESULT failure = device_.takeArmedFailure(d3d9_test::Call::Unlock);
    return FAILED(failure) ? failure : endLock();
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::GetDesc(Desc* pDesc)
{
    if (pDesc == nullptr)
        return D3DERR_INVALIDCALL;
    *pDesc = desc_;
    return D3D_OK;
}

// The member definitions live in this source file, so other files can link only against the two
// instantiations made here.
template class Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

HRESULT createVertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                           IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle)
{
    if (!acceptsBuffer(length, usage, pool, buffer, sharedHandle))
        return D3DERR_INVALIDCALL;
    // Asked only once the arguments pass, so an invalid call gets D3DERR_INVALIDCALL whatever
    // failure is armed.
    if (const HRESULT failure = device.takeFailure(d3d9_test::Call::CreateVertexBuffer); FAILED(failure))
        return failure;
    return VertexBuffer::create(device, {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf}, buffer);
}

HRESULT createIndexBuffer(Device& device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle)
{
    if (!acceptsBuffer(length, usage, pool, buffer, sharedHandle) ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = device.takeFailure(d3d9_test::Call::CreateIndexBuffer); FAILED(failure))
        return failure;
    return IndexBuffer::create(device, {format, D3DRTYPE_INDEXBUFFER, usage, pool, length}, buffer);
}

} // namespace d3d9rt
