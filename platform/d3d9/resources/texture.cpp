/*
 * Builds flat and cube textures as one list of surfaces, a surface for each level of each face,
 * and passes locks on to the surface concerned. Creation has two steps: the constructor takes a
 * reference on the device and reports the resource, then makeLevels allocates the surfaces, and
 * finishCreation hands the texture out only when both worked. Lookups go through level, whose null
 * for an index out of range becomes D3DERR_INVALIDCALL. The destructor takes the constructor's
 * steps back in reverse.
 */
#include "platform/d3d9/texture.h"

#include "platform/d3d9/device/device.h"

#include <new>

namespace d3d9rt {
namespace {

// Hands out a texture just constructed (or null) once its levels are made.
template <class Made, class Interface>
HRESULT finishCreation(Made* created, const TextureShape& shape, Interface** texture)
{
    // A texture with missing levels is given up through Release, so that its destructor balances
    // what the constructor told the device. The caller's pointer is left unwritten.
    if (created == nullptr || !created->makeLevels()) {
        if (created != nullptr)
            created->Release();
        return shape.top.Pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    }
    *texture = created;
    return D3D_OK;
}

} // namespace

UINT fullChainLength(UINT width, UINT height)
{
    UINT levels = 1;
    // Halving rounds down: 5 by 3 runs 5, 2, 1 and has 3 levels; 256 by 64 has 9. The longer side
    // decides, because the shorter one just stays at 1.
    for (UINT size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

template <class Interface>
TextureObject<Interface>::TextureObject(Device& device, const TextureShape& shape) : device_(device), shape_(shape)
{
    device_.AddRef();
    device_.resourceCreated(shape_.top.Pool);
}

template <class Interface>
TextureObject<Interface>::~TextureObject()
{
    // The device must drop its bindings while this object and its levels still exist.
    device_.forgetBindingsOf(static_cast<IDirect3DBaseTexture9*>(this));
    // Left to the member's own destruction, the surfaces would go after the Release below, which
    // may be the device's last.
    levels_.clear();
    device_.resourceDestroyed(shape_.top.Pool);
    device_.Release();
}

template <class Interface>
bool TextureObject<Interface>::makeLevels()
{
    // Only textures the processor may write to can be locked.
    const bool lockable = shape_.top.Pool != D3DPOOL_DEFAULT || (shape_.top.Usage & D3DUSAGE_DYNAMIC) != 0;
    levels_.reserve(std::size_t{shape_.faces} * shape_.levels);
    for (UINT face = 0; face < shape_.faces; ++face) {
        for (UINT index = 0; index < shape_.levels; ++index) {
            D3DSURFACE_DESC desc = shape_.top;
            // A side stops at 1 while the other goes on halving: 8 by 2 is followed by 4 by 1, 2
            // by 1 and 1 by 1.
            desc.Width = std::max(1u, desc.Width >> index);
            desc.Height = std::max(1u, desc.Height >> index);
            levels_.push_back(Surface::createForContainer(device_, desc, lockable, *this));
            // The list is now short and ends in a null, so a texture that gets false here must be
            // dropped, as finishCreation does.
            if (!levels_.back())
                return false;
        }
    }
    return true;
}

template <class Interface>
Surface* TextureObject<Interface>::level(UINT face, UINT index) const
{
    if (face >= shape_.faces || index >= shape_.levels)
        return nullptr;
    // This relies on makeLevels adding the levels face by face: with 3 levels, level 1 of face 2
    // is entry 2 * 3 + 1 = 7.
    return levels_[std::size_t{face} * shape_.levels + index].get();
}

template <class Interface>
HRESULT TextureObject<Interface>::GetDevice(IDirect3DDevice9** ppDevice)
{
    if (ppDevice == nullptr)
        return D3DERR_INVALIDCALL;
    device_.AddRef();
    *ppDevice = &device_;
    return D3D_OK;
}

template <class Interface>
HRESULT TextureObject<Interface>::levelDesc(UINT index, D3DSURFACE_DESC* desc)
{
    // Face 0 answers for all faces, since makeLevels derives the description from the level alone.
    const Surface* surface = level(0, index);
    if (desc == nullptr || surface == nullptr)
        return D3DERR_INVALIDCALL;
    if (const HRESULT failure = device_.takeFailure(d3d9_test::Call::GetLevelDesc); FAILED(failure))
        return failure;
    *desc = surface->desc();
    return D3D_OK;
}

template <class Interface>
HRESULT TextureObject<Interface>::giveOutLevel(UINT face, UINT index, IDirect3DSurface9** surface)
{
    Surface* found = level(face, index);
    if (surface == nullptr || found == nullptr)
        return D3DERR_INVALIDCALL;
    // The reference belongs to the caller, who must release it.
    found->AddRef();
    *surface = found;
    return D3D_OK;
}

// The member templates are defined in this source file, so each interface in use has to be
// instantiated here.
template class TextureObject<IDirect3DTexture9>;
template class TextureObject<IDirect3DCubeTexture9>;

HRESULT Texture::create(Device& device, const TextureShape& shape, IDirect3DTexture9** texture)
{
    return finishCreation(new (std::nothrow) Texture(device, shape), shape, texture);
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    Surface* surface = level(0, Level);
    return surface == nullptr ? D3DERR_INVALIDCALL : surface->LockRect(pLockedRect, pRect, Flags);
}

HRESULT Texture::UnlockRect(UINT Level)
{
    Surface* surface = level(0, Level);
    return surface == nullptr ? D3DERR_INVALIDCALL : surface->UnlockRect();
}

HRESULT CubeTexture::create(Device& device, const TextureShape& shape, IDirect3DCubeTexture9** texture)
{
    return finishCreation(new (std::nothrow) CubeTexture(device, shape), shape, texture);
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                              DWORD Flags)
{
    Surface* surface = level(FaceType, Level);
    return surface == nullptr ? D3DERR_INVALIDCALL : surface->LockRect(pLockedRect, pRect, Flags);
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level)
{
    Surface* surface = level(FaceType, Level);
    return surface == nullptr ? D3DERR_INVALIDCALL : surface->UnlockRect();
}

} // namespace d3d9rt
