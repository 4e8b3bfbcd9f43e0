#pragma once

// A level surface of a texture's 2D Direct3D texture, held while it is used.

#include "render/resources/texture.h"

// The texture's 2D Direct3D texture; null for anything else: no texture (unloaded, or a
// default-pool target between the halves of a reset), a cube behind the base pointer, a
// special target value.
IDirect3DTexture9* texture2DOf(const CTexture* texture);

class TextureLevel {
public:
    // Level index of the texture (which must be non-null), with a reference released on destruction.
    TextureLevel(IDirect3DTexture9* texture, UINT index) { texture->GetSurfaceLevel(index, &surface_); }
    ~TextureLevel()
    {
        if (surface_ != nullptr)
            surface_->Release();
    }
    TextureLevel(const TextureLevel&) = delete;
    TextureLevel& operator=(const TextureLevel&) = delete;
    IDirect3DSurface9* get() const { return surface_; }

private:
    IDirect3DSurface9* surface_ = nullptr;
};
