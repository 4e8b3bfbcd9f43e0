/*
 * Holds one Direct3D texture with its description and answers questions about it: kind, levels,
 * format name and estimated bytes. The create-mode constructor records the description and picks
 * the pool without touching the device; the texture pointer starts null, and the queries accept
 * that state. The static creation functions need g_d3dDevice to be set, report a failure through
 * logError and hand the caller a reference to release. Engine format ids become Direct3D formats
 * through formatTable, and estimateMemory supplies the order that compareMemory sorts by.
 */
#include "render/resources/texture.h"

#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"

#include <array>

namespace {

struct FormatRow {
    TextureFormat id;
    D3DFORMAT format;
};

// d3dFormatOf uses the id as the index, so the row for id n must stand at position n; a new format
// goes at the end, with the next number and a larger array size.
constexpr std::array<FormatRow, 10> formatTable{{
    {FMT_UNKNOWN, D3DFMT_UNKNOWN},
    {FMT_RGBA, D3DFMT_A8R8G8B8},
    {FMT_RGB, D3DFMT_R8G8B8},
    {FMT_RGBA_LOW, D3DFMT_A1R5G5B5},
    {FMT_RGB_LOW, D3DFMT_R5G6B5},
    {FMT_RGBA_COMPRESSED, D3DFMT_DXT5},
    {FMT_RGB_COMPRESSED, D3DFMT_DXT1},
    {FMT_RGBA_FLOAT, D3DFMT_A16B16G16R16F},
    {FMT_DEPTH_STENCIL, D3DFMT_D24S8},
    {FMT_R_FLOAT, D3DFMT_R32F},
}};

struct FormatName {
    D3DFORMAT format;
    const char* name;
};

constexpr FormatName formatNames[] = {
    {D3DFMT_R8G8B8, "R8G8B8"},       {D3DFMT_A8R8G8B8, "A8R8G8B8"},         {D3DFMT_X8R8G8B8, "X8R8G8B8"},
    {D3DFMT_R5G6B5, "R5G6B5"},       {D3DFMT_X1R5G5B5, "X1R5G5B5"},         {D3DFMT_A1R5G5B5, "A1R5G5B5"},
    {D3DFMT_A4R4G4B4, "A4R4G4B4"},   {D3DFMT_R3G3B2, "R3G3B2"},             {D3DFMT_A8, "A8"},
    {D3DFMT_A8R3G3B2, "A8R3G3B2"},   {D3DFMT_X4R4G4B4, "X4R4G4B4"},         {D3DFMT_A8P8, "A8P8"},
    {D3DFMT_P8, "P8"},               {D3DFMT_L8, "L8"},                     {D3DFMT_A8L8, "A8L8"},
    {D3DFMT_A4L4, "A4L4"},           {D3DFMT_V8U8, "V8U8"},                 {D3DFMT_L6V5U5, "L6V5U5"},
    {D3DFMT_X8L8V8U8, "X8L8V8U8"},   {D3DFMT_Q8W8V8U8, "Q8W8V8U8"},         {D3DFMT_V16U16, "V16U16"},
    {D3DFMT_UYVY, "UYVY"},           {D3DFMT_YUY2, "YUY2"},                 {D3DFMT_DXT1, "DXT1"},
    {D3DFMT_DXT2, "DXT2"},           {D3DFMT_DXT3, "DXT3"},                 {D3DFMT_DXT4, "DXT4"},
    {D3DFMT_DXT5, "DXT5"},           {D3DFMT_D16_LOCKABLE, "D16_LOCKABLE"}, {D3DFMT_D32, "D32"},
    {D3DFMT_D15S1, "D15S1"},         {D3DFMT_D24S8, "D24S8"},               {D3DFMT_D24X8, "D24X8"},
    {D3DFMT_D24X4S4, "D24X4S4"},     {D3DFMT_D16, "D16"},                   {D3DFMT_VERTEXDATA, "VERTEXDATA"},
    {D3DFMT_INDEX16, "INDEX16"},     {D3DFMT_INDEX32, "INDEX32"},           {D3DFMT_A16B16G16R16F, "A16B16G16R16F"},
};

// Bytes per texel of the formats the estimate knows, in eighths (DXT1 is half a byte).
std::uint32_t scaleByFormat(std::uint32_t texels, D3DFORMAT format)
{
    // For 256 by 256 texels, 65536 in all, A8R8G8B8 gives 262144 bytes, DXT5 65536 and DXT1 32768.
    // A format without a case gives 0, which makes the whole estimate 0.
    switch (format) {
    case D3DFMT_R8G8B8:
        return texels * 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return texels * 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A8R3G3B2:
        return texels * 2;
    case D3DFMT_DXT1:
        return texels >> 1;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return texels;
    case D3DFMT_A16B16G16R16F:
        return texels * 8;
    default:
        return 0;
    }
}

// A mip chain adds about a third: the single-precision 1.3.
constexpr double chainFactor = 1.2999999523162842;

} // namespace

namespace Render {

CTexture currentTargetTexture;

} // namespace Render

D3DFORMAT d3dFormatOf(TextureFormat format)
{
    // The id is unsigned, so one comparison covers the range: 9 gives D3DFMT_R32F, 10 gives
    // D3DFMT_UNKNOWN.
    return format < formatTable.size() ? formatTable[format].format : D3DFMT_UNKNOWN;
}

CTexture::CTexture() = default;

// Direct3D refuses render targets and depth textures in the managed pool, hence the default pool
// for a non-zero usage. Default-pool textures must be released before the device is reset, while
// managed ones survive it.
CTexture::CTexture(std::uint32_t width, std::uint32_t height, TextureFormat format, std::uint32_t usage,
                   std::uint32_t mipSpec)
    : createMode(true), width(width), height(height), format(d3dFormatOf(format)), usage(usage),
      pool(usage != 0 ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED), mipSpec(mipSpec)
{
}

CTexture::~CTexture()
{
    if (texture != nullptr)
        texture->Release();
}

void CTexture::unload()
{
    // The null pointer makes a second unload harmless, which ResourceMgr relies on: it unloads
    // resources without asking whether they are loaded. It also keeps the destructor from
    // releasing twice. The description stays for a later load.
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    loaded = false;
}

bool CTexture::isSameDesc(const CTexture& other) const
{
    // The format is compared after its conversion to Direct3D, and mipSpec as raw bits, so two
    // different specs do not match even where they would give the same chain.
    return width == other.width && height == other.height && format == other.format && usage == other.usage &&
           mipSpec == other.mipSpec;
}

std::uint32_t CTexture::getKind() const
{
    if (texture == nullptr)
        return 3;
    switch (texture->GetType()) {
    case D3DRTYPE_TEXTURE:
        return 0;
    case D3DRTYPE_VOLUMETEXTURE:
        return 1;
    case D3DRTYPE_CUBETEXTURE:
        return 2;
    default:
        return 3;
    }
}

std::uint32_t CTexture::getLevelCount() const
{
    // Asks Direct3D, since a mipSpec that requests a full chain does not hold the resulting count.
    return texture != nullptr ? texture->GetLevelCount() : 0;
}

const char* CTexture::getFormatName() const
{
    for (const FormatName& known : formatNames) {
        if (known.format == format)
            return known.name;
    }
    return "UNKNOWN";
}

std::uint32_t CTexture::estimateMemory() const
{
    if (texture == nullptr)
        return 0;
    std::uint32_t bytes = width * height;
    const std::uint32_t kind = getKind();
    if (kind == 0 || kind == 2) {
        // A cube has six faces of width by height, so the bytes of one face are multiplied by 6: a
        // DXT5 cube with edge 256 takes 65536 * 6 = 393216 before its mip chain.
        bytes = scaleByFormat(bytes, format);
        if (kind == 2)
            bytes *= 6;
    }
    // Any level beyond the first counts as a full chain. The product is cut to whole bytes: 65536
    // becomes 85196.
    if (getLevelCount() > 1)
        bytes = static_cast<std::uint32_t>(static_cast<double>(bytes) * chainFactor);
    return bytes;
}

HRESULT CTexture::saveToFile(const char* path, std::uint32_t kind) const
{
    constexpr D3DXIMAGE_FILEFORMAT fileFormats[] = {D3DXIFF_JPG, D3DXIFF_TGA, D3DXIFF_DDS};
    // The bounds check comes before kind is used as an index; the array's order is the meaning of
    // kind.
    if (kind >= std::size(fileFormats) || texture == nullptr)
        return D3DERR_INVALIDCALL;
    return D3DXSaveTextureToFileA(path, fileFormats[kind], texture, nullptr);
}

IDirect3DTexture9* CTexture::createFromMemory(const void* data, std::uint32_t size, std::uint32_t width,
                                              std::uint32_t height, std::uint32_t levels, D3DFORMAT format,
                                              D3DPOOL pool, D3DCOLOR colourKey, D3DXIMAGE_INFO* info)
{
    IDirect3DTexture9* created = nullptr;
    // The arguments given as constants ask for no usage flags, D3DX's default filters and no
    // palette. A levels value of 0 requests a full mip chain, and a colourKey of 0 turns colour
    // keying off.
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(g_d3dDevice, data, size, width, height, levels, 0, format,
                                                           pool, D3DX_DEFAULT, D3DX_DEFAULT, colourKey, info, nullptr,
                                                           &created);
    if (FAILED(hr)) {
        logError(hr);
        return nullptr;
    }
    return created;
}

IDirect3DTexture9* CTexture::createEmpty(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                         D3DFORMAT format, D3DPOOL pool, std::uint32_t usage)
{
    IDirect3DTexture9* created = nullptr;
    // D3DX takes usage before format, unlike this function's own order. It may also adjust the
    // size, level count or format to what the device supports, so the result can differ from the
    // request.
    const HRESULT hr = D3DXCreateTexture(g_d3dDevice, width, height, levels, usage, format, pool, &created);
    if (FAILED(hr)) {
        logError(hr);
        return nullptr;
    }
    return created;
}

IDirect3DCubeTexture9* CTexture::createCubeFromMemory(const void* data, std::uint32_t size, std::uint32_t levels,
                                                      D3DFORMAT, D3DPOOL pool, D3DCOLOR colourKey,
                                                      D3DXIMAGE_INFO* info)
{
    constexpr DWORD filter = D3DX_FILTER_BOX | D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER;
    IDirect3DCubeTexture9* created = nullptr;
    // An edge of 0 and D3DFMT_UNKNOWN take the size and format from the image data. Here levels 0
    // becomes D3DX_FROM_FILE and keeps the file's level count, whereas createFromMemory passes 0
    // on and gets a full chain.
    const HRESULT hr = D3DXCreateCubeTextureFromFileInMemoryEx(g_d3dDevice, data, size, 0,
                                                               levels == 0 ? D3DX_FROM_FILE : levels, 0,
                                                               D3DFMT_UNKNOWN, pool, filter, filter, colourKey, info,
                                                               nullptr, &created);
    if (FAILED(hr)) {
        logError(hr);
        return nullptr;
    }
    return created;
}

IDirect3DCubeTexture9* CTexture::createCube(std::uint32_t edgeLength, std::uint32_t levels, D3DFORMAT format,
                                            D3DPOOL pool)
{
    IDirect3DCubeTexture9* created = nullptr;
    // The device is called directly, without D3DX's adjustments, so an edge length or format that
    // it does not support fails.
    const HRESULT hr = g_d3dDevice->CreateCubeTexture(edgeLength, levels, 0, format, pool, &created, nullptr);
    if (FAILED(hr)) {
        logError(hr);
        return nullptr;
    }
    return created;
}

void CTexture::logError(HRESULT hr)
{
    if (SUCCEEDED(hr))
        return;
    const char* name = "Unknown error";
    if (hr == D3DERR_INVALIDCALL)
        name = "D3DERR_INVALIDCALL";
    else if (hr == D3DXERR_INVALIDDATA)
        name = "D3DXERR_INVALIDDATA";
    else if (hr == D3DERR_NOTAVAILABLE)
        name = "D3DERR_NOTAVAILABLE";
    else if (hr == E_OUTOFMEMORY)
        name = "E_OUTOFMEMORY";
    else if (hr == D3DERR_OUTOFVIDEOMEMORY)
        name = "D3DERR_OUTOFVIDEOMEMORY";
    // A failure code outside the chain above is written as "Unknown error", without its number.
    QEL::logLine("ERROR", "Texture error = ", name);
}

RECT* CTexture::copyRect(RECT* out, const RECT* in)
{
    // A null rectangle stays null and leaves out untouched, so an optional rectangle can be passed
    // straight on; out must be valid when in is not null.
    if (in == nullptr)
        return nullptr;
    *out = *in;
    return out;
}

bool CTexture::compareMemory(const SharedPtr<Resource>& a, const SharedPtr<Resource>& b)
{
    // Both pointers must be non-null and hold textures, as the casts are unchecked. The strict
    // comparison returns false both ways for equal estimates, as a standard sort requires; 262144
    // in a and 65536 in b gives true, so a comes first.
    return static_cast<const CTexture&>(*b).estimateMemory() < static_cast<const CTexture&>(*a).estimateMemory();
}
