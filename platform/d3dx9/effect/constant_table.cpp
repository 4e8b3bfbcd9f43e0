// Constant tables of shader functions: D3DXGetShaderConstantTable and ID3DXConstantTable.

#include "platform/d3d9/ref_counted.h"
#include "platform/d3dx9/effect/shader_constants.h"
#include "platform/d3dx9/effect/test_hooks.h"

#include <new>

namespace d3dxfx {
namespace {

// The constants of one shader function, fixed at creation. A handle is a constant's position plus
// one, cast to a pointer, so it must never be read as a string. The setters work on the device
// they are given, and the table keeps no values.
class ConstantTable final : public d3d9rt::RefCounted<ID3DXConstantTable> {
public:
    ConstantTable(d3d9rt::ShaderKind kind, std::vector<NamedConstant> constants)
        : kind_(kind), constants_(std::move(constants))
    {
    }

    D3DXHANDLE GetConstantByName(D3DXHANDLE hConstant, LPCSTR pName) override
    {
        // Constants have no members here, so a lookup below a parent handle finds nothing.
        if (hConstant != nullptr || pName == nullptr)
            return nullptr;
        // The first constant gets handle 1, which leaves null to mean not found. Names must match
        // exactly, including case.
        for (std::size_t i = 0; i < constants_.size(); ++i)
            if (constants_[i].name == pName)
                return reinterpret_cast<D3DXHANDLE>(static_cast<std::uintptr_t>(i + 1));
        return nullptr;
    }

    HRESULT GetConstantDesc(D3DXHANDLE hConstant, D3DXCONSTANT_DESC* pDesc, UINT* pCount) override
    {
        const NamedConstant* constant = find(hConstant);
        if (constant == nullptr || pDesc == nullptr)
            return D3DERR_INVALIDCALL;
        // The name points into this table and is valid only while the table lives. The byte size
        // counts 4 bytes a component and takes 0 elements as one: a 4 by 4 matrix gives 4 * 4 * 1
        // * 4 = 64.
        const ConstantLayout& layout = constant->layout;
        *pDesc = {constant->name.c_str(), layout.set,     layout.index, layout.count, layout.parameterClass,
                  layout.type,            layout.rows,    layout.columns, layout.elements, 0,
                  layout.rows * layout.columns * std::max<UINT>(layout.elements, 1) * 4, nullptr};
        if (pCount != nullptr)
            *pCount = 1;
        return D3D_OK;
    }

    HRESULT SetFloatArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, const float* pf, UINT Count) override
    {
        const NamedConstant* constant = find(hConstant);
        // A sampler constant names a stage and not a register that holds numbers, so it cannot be
        // set here.
        if (pDevice == nullptr || constant == nullptr || pf == nullptr || constant->layout.set == D3DXRS_SAMPLER)
            return D3DERR_INVALIDCALL;
        return writeFloatConstant(*pDevice, kind_, constant->layout, pf, Count);
    }

    HRESULT SetInt(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, INT n) override
    {
        const NamedConstant* constant = find(hConstant);
        if (pDevice == nullptr || constant == nullptr || constant->layout.set == D3DXRS_SAMPLER)
            return D3DERR_INVALIDCALL;
        // The register word depends on the constant's declared type, so the int is converted
        // before it is written.
        const std::uint32_t word = wordFromInt(constant->layout.type, n);
        return writeConstant(*pDevice, kind_, constant->layout, &word, 1);
    }

private:
    const NamedConstant* find(D3DXHANDLE handle) const
    {
        const auto index = reinterpret_cast<std::uintptr_t>(handle);
        // Null and anything above the size find nothing: with 3 constants, only handles 1 to 3 are
        // good.
        return index >= 1 && index <= constants_.size() ? &constants_[index - 1] : nullptr;
    }

    const d3d9rt::ShaderKind kind_;
    const std::vector<NamedConstant> constants_;
};

} // namespace
} // namespace d3dxfx

HRESULT D3DXGetShaderConstantTable(const DWORD* pFunction, ID3DXConstantTable** ppConstantTable)
{
    using namespace d3dxfx;
    if (ppConstantTable == nullptr || pFunction == nullptr)
        return D3DERR_INVALIDCALL;
    *ppConstantTable = nullptr;
    if (const HRESULT failure = takeFailure(d3dx9_test::Call::GetShaderConstantTable); FAILED(failure))
        return failure;
    d3d9rt::ShaderKind kind = d3d9rt::ShaderKind::Vertex;
    // The caller does not say the kind, so the function is tried as a vertex shader and then as a
    // pixel shader. The kind that fits stays with the table, whose setters need it.
    if (!d3d9rt::readShaderFunction(pFunction, kind)) {
        kind = d3d9rt::ShaderKind::Pixel;
        if (!d3d9rt::readShaderFunction(pFunction, kind))
            return D3DERR_INVALIDCALL;
    }
    const std::optional<std::vector<DWORD>> block = d3d9rt::shaderCommentBlock(pFunction, constantTableTag);
    // Two cases are kept apart: a function without the comment block gives an empty table and
    // succeeds, while a block that cannot be decoded is D3DXERR_INVALIDDATA.
    std::optional<std::vector<NamedConstant>> constants =
        block ? decodeConstantTable(*block) : std::optional<std::vector<NamedConstant>>(std::vector<NamedConstant>{});
    if (!constants)
        return D3DXERR_INVALIDDATA;
    *ppConstantTable = new (std::nothrow) ConstantTable(kind, std::move(*constants));
    // The nothrow new gives null when there is no memory for the table, which is reported as
    // E_OUTOFMEMORY.
    return *ppConstantTable == nullptr ? E_OUTOFMEMORY : D3D_OK;
}
