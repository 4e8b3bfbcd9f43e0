#pragma once

// The GDI objects behind bitmap, icon, brush and device-context handles.

#include "platform/windows/handle_table.h"
#include "platform/windows/user_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace winsys {

struct GdiObject {
    virtual ~GdiObject() = default;
};

// Pixels top-down, each 0x00RRGGBB; a monochrome bitmap holds only black and white.
struct Bitmap : GdiObject {
    LONG width = 0;
    LONG height = 0;
    WORD bitsPixel = 32;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(LONG x, LONG y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A colour icon has a colour bitmap and a mask of the same size. A monochrome one has no colour
// bitmap: its mask holds the AND mask above the XOR mask, twice the image's height.
struct Icon : GdiObject {
    bool isIcon = true;
    POINT hotSpot{};
    Bitmap mask;
    std::optional<Bitmap> colour;
    // The colour depth of the image in its file.
    WORD fileBitCount = 1;
    // Loaded from resources: the same handle for every load, never destroyed by its users.
    bool shared = false;
};

struct Brush : GdiObject {
    COLORREF colour = 0;
};

struct DeviceContext : GdiObject {
    HWND window = nullptr;
    bool memory = false;
};

HandleTable<GdiObject>& gdiObjects();

template <typename Object, typename Handle>
Object* findGdi(Handle handle)
{
    return dynamic_cast<Object*>(gdiObjects().find(handleValue(handle)));
}

template <typename Handle, typename Object>
Handle addGdi(Object object)
{
    return makeHandle<Handle>(gdiObjects().add(std::make_unique<Object>(std::move(object))));
}

} // namespace winsys
