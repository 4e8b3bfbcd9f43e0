/*
 * Implements the reference-counted byte block of D3DX: D3DXCreateBuffer allocates zeroed bytes and
 * moves them into a Buffer, which frees them when it is destroyed.
 */
#include "platform/d3d9/ref_counted.h"
#include "platform/d3dx9/d3dx9_types.h"

#include <memory>
#include <new>

namespace {

class Buffer final : public d3d9rt::RefCounted<ID3DXBuffer> {
public:
    Buffer(std::unique_ptr<BYTE[]> bytes, DWORD size) : bytes_(std::move(bytes)), size_(size) {}

    // The pointer belongs to the buffer and is valid only while a reference on it is held.
    void* GetBufferPointer() override { return bytes_.get(); }
    DWORD GetBufferSize() override { return size_; }

private:
    const std::unique_ptr<BYTE[]> bytes_;
    // The size asked for, so it is 0 for an empty buffer although one byte is allocated.
    const DWORD size_;
};

} // namespace

HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer** ppBuffer)
{
    if (ppBuffer == nullptr)
        return D3DERR_INVALIDCALL;
    *ppBuffer = nullptr;
    // One byte at least, so that an empty buffer still has a pointer of its own.
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[NumBytes == 0 ? 1 : NumBytes]());
    if (!bytes)
        return E_OUTOFMEMORY;
    Buffer* buffer = new (std::nothrow) Buffer(std::move(bytes), NumBytes);
    // The bytes are freed on this path too, and *ppBuffer stays null.
    if (buffer == nullptr)
        return E_OUTOFMEMORY;
    *ppBuffer = buffer;
    return D3D_OK;
}
