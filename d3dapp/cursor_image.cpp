// The device's hardware cursor made from a Windows cursor or icon.

#include "d3dapp/d3d_application.h"

#include "platform/windows/gdi.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Five rows of 16 pixels, the leftmost in bit 15; only the leftmost 12 columns are used.
constexpr std::uint16_t stampPattern[] = {0xCCC0, 0xA2A0, 0xA4A0, 0xA2A0, 0xCCC0};
constexpr int stampRows = 5;
constexpr int stampColumns = 12;
constexpr DWORD stampColor = 0xFF808080;
constexpr DWORD opaque = 0xFF000000;

bool stamped(int x, int y) { return x < stampColumns && y < stampRows && (stampPattern[y] >> (15 - x) & 1) != 0; }

// The icon's bitmaps, deleted at the end.
struct IconBitmaps {
    ICONINFO info{};
    ~IconBitmaps()
    {
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
    }
};

// A memory device context compatible with the screen's.
struct MemoryContext {
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    ~MemoryContext()
    {
        if (memory)
            DeleteDC(memory);
        if (screen)
            ReleaseDC(nullptr, screen);
    }
};

struct SurfaceReference {
    IDirect3DSurface9* surface = nullptr;
    ~SurfaceReference()
    {
        if (surface)
            surface->Release();
    }
};

// The bitmap's rows as 32-bit pixels, bottom row first, read with the mask's width and height.
std::vector<DWORD> readPixels(HDC dc, HBITMAP bitmap, const BITMAP& maskInfo, LONG rows)
{
    std::vector<DWORD> pixels(static_cast<std::size_t>(maskInfo.bmWidth) * static_cast<std::size_t>(maskInfo.bmHeight));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = maskInfo.bmWidth;
    info.bmiHeader.biHeight = maskInfo.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(rows), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

} // namespace

HRESULT setCursorFromIcon(IDirect3DDevice9* device, HICON icon, bool stamp)
{
    IconBitmaps bitmaps;
    BITMAP mask{};
    if (!GetIconInfo(icon, &bitmaps.info) || !GetObjectA(bitmaps.info.hbmMask, sizeof mask, &mask))
        return E_FAIL;
    const bool colour = bitmaps.info.hbmColor != nullptr;
    const LONG width = mask.bmWidth;
    const LONG maskHeight = mask.bmHeight;
    // A monochrome icon's mask bitmap holds the AND mask above the XOR mask.
    const LONG height = colour ? maskHeight : maskHeight / 2;

    SurfaceReference cursor;
    if (const HRESULT result = device->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                                   D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &cursor.surface,
                                                                   nullptr);
        FAILED(result))
        return result;

    MemoryContext maskContext;
    MemoryContext colourContext;
    if (!maskContext.memory || !colourContext.memory)
        return E_FAIL;
    const std::vector<DWORD> maskPixels = readPixels(maskContext.memory, bitmaps.info.hbmMask, mask, maskHeight);
    const std::vector<DWORD> colourPixels =
        colour ? readPixels(colourContext.memory, bitmaps.info.hbmColor, mask, height) : std::vector<DWORD>{};

    // Pixel (x, y) from the top of the rows that the DIB holds bottom-up.
    auto pixelFromTop = [&](const std::vector<DWORD>& pixels, LONG rows, LONG x, LONG y) {
        return pixels[static_cast<std::size_t>((rows - 1 - y) * width + x)];
    };

    D3DLOCKED_RECT locked{};
    if (const HRESULT result = cursor.surface->LockRect(&locked, nullptr, 0); FAILED(result))
        return result;
    for (LONG y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<DWORD*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (LONG x = 0; x < width; ++x) {
            const DWORD andMask = pixelFromTop(maskPixels, maskHeight, x, y);
            const DWORD colourPixel =
                colour ? pixelFromTop(colourPixels, height, x, y) : pixelFromTop(maskPixels, maskHeight, x, y + height);
            DWORD pixel = andMask == 0 ? colourPixel | opaque : 0;
            if (stamp && stamped(static_cast<int>(x), static_cast<int>(y)))
                pixel |= stampColor;
            row[x] = pixel;
        }
    }
    cursor.surface->UnlockRect();
    return device->SetCursorProperties(bitmaps.info.xHotspot, bitmaps.info.yHotspot, cursor.surface);
}
