#pragma once

// The renderer's texture: a resource owning one Direct3D texture. In load mode it reads the
// image file named by its resource name through the virtual file system; in create mode it
// creates an empty texture of a given size, format, usage and level count (render targets,
// depth textures).

#include "core/shared_ptr.h"
#include "platform/d3dx9/image/d3dx9_image.h"
#include "render/resources/resource.h"

#include <cstdint>

namespace core {
class FileWriter;
}

enum TextureFormat : std::uint32_t {
    FMT_UNKNOWN = 0,
    FMT_RGBA = 1,
    FMT_RGB = 2,
    FMT_RGBA_LOW = 3,
    FMT_RGB_LOW = 4,
    FMT_RGBA_COMPRESSED = 5,
    FMT_RGB_COMPRESSED = 6,
    FMT_RGBA_FLOAT = 7,
    FMT_DEPTH_STENCIL = 8,
    FMT_R_FLOAT = 9,
};

// The Direct3D format of an engine format id; D3DFMT_UNKNOWN for an id outside the table.
D3DFORMAT d3dFormatOf(TextureFormat format);

class CTexture : public Resource {
public:
    // Bit of mipSpec: when set, the low four bits are the level count (0: a full chain).
    static constexpr std::uint32_t mipCountGiven = 0x10;

    // Load mode, managed pool.
    CTexture();
    // Create mode; the default pool when usage is non-zero, else the managed pool.
    CTexture(std::uint32_t width, std::uint32_t height, TextureFormat format, std::uint32_t usage,
             std::uint32_t mipSpec);
    ~CTexture() override;

    void load() override;
    void unload() override;
    const char* getDefaultName() const override { return "white.dds"; }

    // Width, height, format, usage and mipSpec are equal (mode and pool are not compared).
    bool isSameDesc(const CTexture& other) const;
    // 0 2D, 1 volume, 2 cube, 3 anything else or no texture.
    std::uint32_t getKind() const;
    // 0 without a texture.
    std::uint32_t getLevelCount() const;
    const char* getFormatName() const;
    // Estimated bytes of the texture; 0 without one.
    std::uint32_t estimateMemory() const;
    // Kind 0 JPG, 1 TGA, 2 DDS; D3DERR_INVALIDCALL for another kind or without a texture.
    HRESULT saveToFile(const char* path, std::uint32_t kind) const;
    // Copies the source's image into this texture (see copy).
    void copyFrom(CTexture* source, const RECT* destRect, const RECT* sourceRect, std::uint32_t filter);
    // Copies the source's image into the destination, level by level; either may be
    // Render::backBufferTarget. Filter 0 point, 1 linear. Nothing happens for another filter,
    // for two back buffers, or when a texture is not a loaded 2D texture.
    static void copy(CTexture* dest, CTexture* source, const RECT* destRect, const RECT* sourceRect,
                     std::uint32_t filter);

    IDirect3DBaseTexture9* getD3DTexture() const { return texture; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }
    D3DFORMAT getFormat() const { return format; }
    std::uint32_t getUsage() const { return usage; }
    D3DPOOL getPool() const { return pool; }
    std::uint32_t getMipSpec() const { return mipSpec; }
    bool isCreateMode() const { return createMode; }

    // Creation through D3DX and the device (g_d3dDevice); on failure the error is logged and
    // null returned.
    static IDirect3DTexture9* createFromMemory(const void* data, std::uint32_t size, std::uint32_t width,
                                               std::uint32_t height, std::uint32_t levels, D3DFORMAT format,
                                               D3DPOOL pool, D3DCOLOR colourKey, D3DXIMAGE_INFO* info);
    static IDirect3DTexture9* createEmpty(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                          D3DFORMAT format, D3DPOOL pool, std::uint32_t usage);
    static IDirect3DCubeTexture9* createCubeFromMemory(const void* data, std::uint32_t size, std::uint32_t levels,
                                                       D3DFORMAT format, D3DPOOL pool, D3DCOLOR colourKey,
                                                       D3DXIMAGE_INFO* info);
    static IDirect3DCubeTexture9* createCube(std::uint32_t edgeLength, std::uint32_t levels, D3DFORMAT format,
                                             D3DPOOL pool);
    // One "ERROR" line "Texture error = " and the code's name, for a failure.
    static void logError(HRESULT hr);
    static RECT* copyRect(RECT* out, const RECT* in);
    // Larger estimates first.
    static bool compareMemory(const SharedPtr<Resource>& a, const SharedPtr<Resource>& b);
    // The dump handler "tex".
    static void dumpAll(core::FileWriter* out);

private:
    void loadCreated();
    void loadFromFile();

    bool createMode = false;
    IDirect3DBaseTexture9* texture = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::uint32_t usage = 0;
    D3DPOOL pool = D3DPOOL_MANAGED;
    std::uint32_t mipSpec = 0;
};

namespace Render {

// A default-constructed texture that is never loaded; its address is Render::currentTarget.
extern CTexture currentTargetTexture;

} // namespace Render
