#pragma once

// A vertex declaration: the elements it was created from, end entry included, and for each
// stream the bytes of a vertex that its elements reach. It holds a reference on its device;
// a destroyed declaration leaves the device's binding.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/ref_counted.h"

#include <array>
#include <vector>

namespace d3d9rt {

class Device;

class VertexDeclaration final : public RefCounted<IDirect3DVertexDeclaration9> {
public:
    static constexpr UINT maxStreams = 16;

    // CreateVertexDeclaration of a device: the elements checked as the runtime checks them,
    // then the armed failure, then the declaration.
    static HRESULT create(Device& device, const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** target);

    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    // With a null pElement only the number of elements, the end entry included.
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* pElement, UINT* pNumElements) override;

    const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }
    // Bytes of one vertex of the stream that the elements read; 0 for a stream they do not read.
    UINT extent(UINT stream) const { return extents_[stream]; }

private:
    VertexDeclaration(Device& device, std::vector<D3DVERTEXELEMENT9> elements);
    ~VertexDeclaration() override;

    Device& device_;
    const std::vector<D3DVERTEXELEMENT9> elements_;
    std::array<UINT, maxStreams> extents_{};
};

// Bytes of an element of the type; 0 for D3DDECLTYPE_UNUSED and unknown types.
UINT declTypeSize(BYTE type);

} // namespace d3d9rt
