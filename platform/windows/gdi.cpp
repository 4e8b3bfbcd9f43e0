// GDI objects: bitmaps as pixels, device contexts, stock objects, metrics and the cursor clip.

#include "platform/windows/gdi.h"

#include "platform/win32/last_error.h"
#include "platform/windows/gdi_object.h"
#include "platform/windows/window_object.h"

#include <algorithm>
#include <cstring>

namespace winsys {

namespace {

constexpr int iconSize = 32;
constexpr int smallIconSize = 16;

// The one set of GDI data that the functions here share. The screen context and the two brushes
// are made on first request and kept as handles into the table, null until then. An empty clip
// means the cursor is not confined.
struct GdiState {
    HandleTable<GdiObject> objects{2};
    HDC screen = nullptr;
    HGDIOBJ whiteBrush = nullptr;
    HGDIOBJ blackBrush = nullptr;
    std::optional<RECT> clip;
    int screenWidth = 1024;
    int screenHeight = 768;
    RECT workArea{0, 0, 1024, 768};
};

GdiState& state()
{
    static GdiState instance;
    return instance;
}

// Makes the brush on the first call and stores its handle in the caller's slot, so later calls
// return the same handle. isStock relies on that, as it recognises stock objects by comparing
// handles.
HGDIOBJ stockBrush(HGDIOBJ& slot, COLORREF colour)
{
    if (!slot) {
        Brush brush;
        brush.colour = colour;
        slot = addGdi<HGDIOBJ>(std::move(brush));
    }
    return slot;
}

bool isStock(HGDIOBJ object)
{
    GdiState& gdi = state();
    return object == gdi.whiteBrush || object == gdi.blackBrush || object == gdi.screen;
}

} // namespace

HandleTable<GdiObject>& gdiObjects()
{
    return state().objects;
}

// The cached handles must be forgotten together with the table's contents, or GetDC and
// GetStockObject would go on handing out handles whose objects are gone. The screen size and work
// area are kept.
void resetGdi()
{
    // The handle count goes on, so that no handle kept from before finds a new object.
    GdiState& gdi = state();
    gdi.objects.clear();
    gdi.screen = nullptr;
    gdi.whiteBrush = nullptr;
    gdi.blackBrush = nullptr;
    gdi.clip.reset();
}

// Without a work area the whole new screen becomes one, replacing any set before: 800 by 600 gives
// {0, 0, 800, 600}.
void setScreenSize(int width, int height, std::optional<RECT> workArea)
{
    state().screenWidth = width;
    state().screenHeight = height;
    state().workArea = workArea.value_or(RECT{0, 0, width, height});
}

} // namespace winsys

using namespace winsys;

// Answers for bitmaps only; any other object counts as an invalid handle. A null buffer asks for
// the size needed, and a buffer that is too small is left untouched.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    Bitmap* bitmap = findGdi<Bitmap>(object);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!buffer)
        return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The row length in bytes is rounded up to a whole 16-bit word: 10 pixels at 1 bit give (10 +
    // 15) / 16 * 2 = 2 bytes, 17 pixels at 24 bits give 423 / 16 * 2 = 52. The pixel pointer stays
    // null, so callers get the pixels through GetDIBits.
    BITMAP info{0,
                bitmap->width,
                bitmap->height,
                static_cast<LONG>((bitmap->width * bitmap->bitsPixel + 15) / 16 * 2),
                1,
                bitmap->bitsPixel,
                nullptr};
    std::memcpy(buffer, &info, sizeof info);
    return sizeof(BITMAP);
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* found = gdiObjects().find(handleValue(object));
    // Icons are destroyed with DestroyIcon and contexts with DeleteDC; stock objects stay.
    if (!found || dynamic_cast<Icon*>(found) || dynamic_cast<DeviceContext*>(found))
        return FALSE;
    // Deleting a stock brush reports success but leaves it in place, since its handle is shared by
    // everyone who asked for it.
    if (!isStock(object))
        gdiObjects().remove(handleValue(object));
    return TRUE;
}

HGDIOBJ GetStockObject(int kind)
{
    GdiState& gdi = state();
    switch (kind) {
    case WHITE_BRUSH:
        return stockBrush(gdi.whiteBrush, 0x00FFFFFF);
    case BLACK_BRUSH:
        return stockBrush(gdi.blackBrush, 0);
    default:
        return nullptr;
    }
}

// Works in two ways: with null bits it fills in the header and returns the bitmap's height,
// otherwise it copies scan lines and returns how many it wrote. The caller must set biSize in both
// cases. The context only has to exist; its contents play no part.
int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    Bitmap* bitmap = findGdi<Bitmap>(handle);
    if (!findGdi<DeviceContext>(dc) || !bitmap || !info || usage != DIB_RGB_COLORS ||
        info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (!bits) {
        // Only the format is asked for.
        header.biWidth = bitmap->width;
        header.biHeight = bitmap->height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        // Four bytes a pixel, so rows need no padding to end on a 32-bit boundary.
        header.biSizeImage = static_cast<DWORD>(bitmap->width * bitmap->height * 4);
        return bitmap->height;
    }
    // Only the 32-bit uncompressed form is produced.
    if (header.biBitCount != 32 || header.biCompression != BI_RGB || header.biPlanes != 1 || header.biWidth <= 0 ||
        header.biHeight == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The sign of biHeight gives the row order, positive for bottom-up, and its size the number of
    // scan lines in the DIB, which may differ from the bitmap's height.
    LONG rows = header.biHeight > 0 ? header.biHeight : -header.biHeight;
    bool bottomUp = header.biHeight > 0;
    auto* out = static_cast<std::uint32_t*>(bits);
    UINT copied = 0;
    // Scan line s of the DIB counts from the bottom of the bitmap when bottom-up.
    for (UINT line = start; line < start + lines && line < static_cast<UINT>(rows); ++line, ++copied) {
        LONG sourceRow = bottomUp ? bitmap->height - 1 - static_cast<LONG>(line) : static_cast<LONG>(line);
        // Rows are placed by the count copied, not by scan line, so the first line asked for lands
        // at the start of bits whatever start is.
        std::uint32_t* row = out + static_cast<std::size_t>(copied) * static_cast<std::size_t>(header.biWidth);
        for (LONG x = 0; x < header.biWidth; ++x) {
            bool inside = x < bitmap->width && sourceRow >= 0 && sourceRow < bitmap->height;
            row[x] = inside ? bitmap->at(x, sourceRow) : 0;
        }
    }
    // The size of the whole DIB the header describes, even when fewer scan lines were copied.
    header.biSizeImage = static_cast<DWORD>(header.biWidth * rows * 4);
    return static_cast<int>(copied);
}

// A null window gives the one shared screen context. A window gets a new context on each call,
// which stays in the table until ReleaseDC or DeleteDC removes it.
HDC GetDC(HWND window)
{
    GdiState& gdi = state();
    if (!window) {
        if (!gdi.screen)
            gdi.screen = addGdi<HDC>(DeviceContext{});
        return gdi.screen;
    }
    if (!findWindow(window))
        return nullptr;
    DeviceContext context;
    context.window = window;
    return addGdi<HDC>(std::move(context));
}

// The window is ignored; the context alone decides. Memory contexts are refused, as they belong to
// DeleteDC. Releasing the screen context succeeds without removing it, because other callers may
// hold the same handle.
int ReleaseDC(HWND, HDC dc)
{
    DeviceContext* context = findGdi<DeviceContext>(dc);
    if (!context || context->memory)
        return 0;
    if (dc != state().screen)
        gdiObjects().remove(handleValue(dc));
    return 1;
}

// A null context is accepted, while one that is given must exist. Nothing is taken over from it:
// the result is only marked as a memory context, which is what keeps ReleaseDC from freeing it.
HDC CreateCompatibleDC(HDC dc)
{
    if (dc && !findGdi<DeviceContext>(dc))
        return nullptr;
    DeviceContext context;
    context.memory = true;
    return addGdi<HDC>(std::move(context));
}

BOOL DeleteDC(HDC dc)
{
    DeviceContext* context = findGdi<DeviceContext>(dc);
    if (!context || dc == state().screen)
        return FALSE;
    gdiObjects().remove(handleValue(dc));
    return TRUE;
}

// Reports the whole client area as needing paint, whatever part really changed. The context comes
// from GetDC, so each successful call needs an EndPaint to release it.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    Window* found = findWindow(window);
    if (!found || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = GetDC(window);
    paint->rcPaint = clientRect(*found);
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    return paint && ReleaseDC(window, paint->hdc) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int, int, HICON icon)
{
    // Window contents are drawn by the display from the model, so the model only checks the call.
    return findGdi<DeviceContext>(dc) && findGdi<Icon>(icon) ? TRUE : FALSE;
}

// An index not listed gives 0 without setting an error. Cursors share the size of large icons.
int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return iconSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return smallIconSize;
    case SM_CXSCREEN:
        return state().screenWidth;
    case SM_CYSCREEN:
        return state().screenHeight;
    default:
        return 0;
    }
}

// Only the work area query is answered; every other action fails with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT)
{
    if (action != SPI_GETWORKAREA || !pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = state().workArea;
    return TRUE;
}

// Keeps a copy of the rectangle as given, without fitting it to the screen; null lifts the
// confinement.
BOOL ClipCursor(const RECT* rect)
{
    state().clip = rect ? std::optional(*rect) : std::nullopt;
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect)
        return FALSE;
    // Unconfined, the pointer may go anywhere on the screen.
    *rect = state().clip.value_or(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    return TRUE;
}
