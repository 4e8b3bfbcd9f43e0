/*
 * Checks the elements of a vertex declaration, keeps a copy of them and works out how many bytes
 * of a vertex each stream's elements reach. create validates through checkedElements before it
 * constructs anything, and the constructor relies on that when it uses stream numbers as indices.
 * The object holds a device reference from construction to destruction.
 */
#include "platform/d3d9/resources/vertex_declaration.h"

#include "platform/d3d9/device/device.h"
#include "platform/d3d9/resources/device_reference.h"

#include <algorithm>
#include <new>

namespace d3d9rt {
namespace {

// Indexed by the D3DDECLTYPE value, so the order must follow that enumeration: D3DDECLTYPE_FLOAT3
// is 2 and takes 12 bytes.
constexpr std::array<UINT, D3DDECLTYPE_UNUSED> typeSizes{4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};

bool isEnd(const D3DVERTEXELEMENT9& element)
{
    return element.Stream == D3DDECL_END_ELEMENT.Stream;
}

bool validElement(const D3DVERTEXELEMENT9& element)
{
    // The stream limit keeps the constructor inside extents_, and the type limit keeps
    // declTypeSize from answering 0 for a stored element.
    return element.Stream < VertexDeclaration::maxStreams && element.Type < D3DDECLTYPE_UNUSED &&
           element.Offset % 4 == 0 && element.Method <= D3DDECLMETHOD_LOOKUPPRESAMPLED &&
           element.Usage <= D3DDECLUSAGE_SAMPLE && element.UsageIndex < 16;
}

bool sameSemantic(const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b)
{
    return a.Usage == b.Usage && a.UsageIndex == b.UsageIndex;
}

// The elements up to the end entry, when there is one within MAXD3DDECLLENGTH, each valid and
// each usage and usage index at most once; else empty.
std::vector<D3DVERTEXELEMENT9> checkedElements(const D3DVERTEXELEMENT9* elements)
{
    std::vector<D3DVERTEXELEMENT9> result;
    for (UINT i = 0; i < MAXD3DDECLLENGTH; ++i) {
        const D3DVERTEXELEMENT9& element = elements[i];
        // The end entry is tested before validElement, which would refuse its stream number. It is
        // copied as well, so a declaration of nothing but the end entry is not empty and is
        // accepted.
        if (isEnd(element)) {
            result.assign(elements, elements + i + 1);
            return result;
        }
        if (!validElement(element) ||
            std::any_of(elements, elements + i, [&](const auto& before) { return sameSemantic(before, element); }))
            return result;
    }
    return result;
}

} // namespace

UINT declTypeSize(BYTE type)
{
    return type < typeSizes.size() ? typeSizes[type] : 0;
}

HRESULT VertexDeclaration::create(Device& device, const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** target)
{
    if (elements == nullptr || target == nullptr)
        return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> checked = checkedElements(elements);
    if (checked.empty())
        return D3DERR_INVALIDCALL;
    // Asked only after the arguments have passed, so a bad call gets D3DERR_INVALIDCALL whatever
    // failure is armed.
    if (const HRESULT failure = device.takeFailure(d3d9_test::Call::CreateVertexDeclaration); FAILED(failure))
        return failure;
    VertexDeclaration* created = new (std::nothrow) VertexDeclaration(device, std::move(checked));
    if (created == nullptr)
        return E_OUTOFMEMORY;
    *target = created;
    return D3D_OK;
}

VertexDeclaration::VertexDeclaration(Device& device, std::vector<D3DVERTEXELEMENT9> elements)
    : device_(device), elements_(std::move(elements))
{
    for (const D3DVERTEXELEMENT9& element : elements_) {
        // The furthest end counts, not the sum, as elements may come in any order: 12 bytes at
        // offset 0 and 4 at offset 12 give 16.
        if (!isEnd(element))
            extents_[element.Stream] = std::max<UINT>(extents_[element.Stream], element.Offset + declTypeSize(element.Type));
    }
    device_.AddRef();
}

VertexDeclaration::~VertexDeclaration()
{
    // The draw state must forget this pointer before the Release, which may end the device.
    device_.drawState().forget(this);
    device_.Release();
}

HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9** ppDevice)
{
    return handOutDevice(device_, ppDevice);
}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* pElement, UINT* pNumElements)
{
    if (pNumElements == nullptr)
        return D3DERR_INVALIDCALL;
    *pNumElements = static_cast<UINT>(elements_.size());
    // The caller's array must have room for all the elements, the end entry included; its size is
    // not passed in.
    if (pElement != nullptr)
        std::copy(elements_.begin(), elements_.end(), pElement);
    return D3D_OK;
}

} // namespace d3d9rt
