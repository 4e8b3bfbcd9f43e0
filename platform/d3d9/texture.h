#pragma once

// Textures of a device: 2D textures and cube textures, each a chain of level surfaces that keep
// their pixels (six chains for a cube). A texture holds a reference on its device; its level
// surfaces count their references on the texture, so a held level keeps the texture alive.

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/ref_counted.h"
#include "platform/d3d9/surface.h"

#include <vector>

namespace d3d9rt {

class Device;

// What a texture is made of: its top level's description and its chain.
struct TextureShape {
    D3DSURFACE_DESC top;
    UINT levels; // 1 or more
    UINT faces;  // 1, or 6 for a cube
};

// Levels of a chain down to 1 x 1.
UINT fullChainLength(UINT width, UINT height);

template <class Interface>
class TextureObject : public RefCounted<Interface> {
public:
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    DWORD GetLevelCount() override { return shape_.levels; }

    const TextureShape& shape() const { return shape_; }
    // The surface of a level of a face, or null outside the chain.
    Surface* level(UINT face, UINT index) const;
    // Makes the level surfaces; false when their memory cannot be had.
    bool makeLevels();

protected:
    TextureObject(Device& device, const TextureShape& shape);
    ~TextureObject() override;
    HRESULT levelDesc(UINT index, D3DSURFACE_DESC* desc);
    HRESULT giveOutLevel(UINT face, UINT index, IDirect3DSurface9** surface);

private:
    Device& device_;
    const TextureShape shape_;
    std::vector<Surface::DeviceOwned> levels_; // face by face, top level first
};

class Texture final : public TextureObject<IDirect3DTexture9> {
public:
    // A new texture with one reference in *texture; E_OUTOFMEMORY (D3DERR_OUTOFVIDEOMEMORY in the
    // default pool) when its memory cannot be had. The shape is valid.
    static HRESULT create(Device& device, const TextureShape& shape, IDirect3DTexture9** texture);

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override { return levelDesc(Level, pDesc); }
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override
    {
        return giveOutLevel(0, Level, ppSurfaceLevel);
    }
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

private:
    using TextureObject::TextureObject;
};

class CubeTexture final : public TextureObject<IDirect3DCubeTexture9> {
public:
    static HRESULT create(Device& device, const TextureShape& shape, IDirect3DCubeTexture9** texture);

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override { return levelDesc(Level, pDesc); }
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level, IDirect3DSurface9** ppCubeMapSurface) override
    {
        return giveOutLevel(FaceType, Level, ppCubeMapSurface);
    }
    HRESULT LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level) override;

private:
    using TextureObject::TextureObject;
};

} // namespace d3d9rt
