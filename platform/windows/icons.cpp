// Icons, cursors and bitmaps from the program's resources, and the built-in arrow cursor.

#include "platform/windows/gdi.h"

#include "platform/win32/last_error.h"
#include "platform/windows/gdi_object.h"
#include "platform/windows/image_formats.h"
#include "platform/windows/resource_table.h"

#include <cstdlib>
#include <map>

using namespace winsys;

namespace {

constexpr DWORD errorResourceNameNotFound = 1814;
constexpr WORD arrowId = 32512;
constexpr LONG arrowSize = 32;

// Shared icons by resource id (and the arrow cursor under its own id), loaded once.
std::map<WORD, HICON>& sharedIcons()
{
    static std::map<WORD, HICON> icons;
    return icons;
}

HICON keepShared(WORD id, Icon icon)
{
    // Set before the icon moves into the table, because DestroyIcon reads the flag there to decide
    // whether to free it. A stale entry under the same id is overwritten below.
    icon.shared = true;
    HICON handle = addGdi<HICON>(std::move(icon));
    sharedIcons()[id] = handle;
    return handle;
}

HICON findShared(WORD id)
{
    auto found = sharedIcons().find(id);
    // A reset of the GDI objects leaves stale entries behind.
    if (found == sharedIcons().end() || !findGdi<Icon>(found->second))
        return nullptr;
    return found->second;
}

std::optional<WORD> resourceId(LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return std::nullopt;
    // The id is the pointer's own value, so the pointer must not be dereferenced.
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

// The image closest to the standard icon size; among equals the deepest colours.
const Icon* bestImage(const std::vector<Icon>& images)
{
    const Icon* best = nullptr;
    // Width is compared because a monochrome icon's mask has twice the image's height but its true
    // width. If the standard width is 32, images 16 and 48 wide are equally far, and the deeper
    // one wins; at equal depth the earlier stays.
    auto distance = [](const Icon& icon) { return std::abs(icon.mask.width - GetSystemMetrics(SM_CXICON)); };
    auto depth = [](const Icon& icon) { return icon.fileBitCount; };
    for (const Icon& image : images)
        if (!best || distance(image) < distance(*best) || (distance(image) == distance(*best) && depth(image) > depth(*best)))
            best = &image;
    // Points into the caller's vector, and is null when that is empty.
    return best;
}

// The standard arrow: a monochrome 32 x 32 cursor, black outline, white inside, hot spot at the tip.
Icon makeArrow()
{
    Bitmap mask;
    mask.width = arrowSize;
    // Rows 0 to 31 are the AND mask, rows 32 to 63 the XOR mask.
    mask.height = 2 * arrowSize;
    mask.bitsPixel = 1;
    mask.pixels.assign(static_cast<std::size_t>(mask.width * mask.height), 0x00FFFFFF);
    constexpr LONG headRows = 16;
    constexpr LONG stemRows = 6;
    for (LONG y = 0; y < headRows + stemRows; ++y) {
        LONG first = y < headRows ? 0 : 4;
        // The head widens by two columns every three rows: row 0 ends at column 0, row 15 at
        // column 10. The stem below it fills columns 4 to 6.
        LONG last = y < headRows ? y * 2 / 3 : 6;
        for (LONG x = first; x <= last; ++x) {
            bool outline = x == first || x == last || y == headRows + stemRows - 1 || (y == headRows - 1 && x > 6);
            // A zero in the AND mask clears the screen pixel, so the XOR value written next is the
            // colour seen.
            mask.pixels[static_cast<std::size_t>(y * arrowSize + x)] = 0;
            mask.pixels[static_cast<std::size_t>((y + arrowSize) * arrowSize + x)] = outline ? 0 : 0x00FFFFFF;
        }
    }
    Icon arrow;
    // The hot spot keeps its default of 0, 0, which is the tip drawn in row 0. With no colour
    // bitmap set, the icon counts as monochrome.
    arrow.isIcon = false;
    arrow.mask = std::move(mask);
    return arrow;
}

HICON loadIcon(HINSTANCE instance, LPCSTR name)
{
    std::optional<WORD> id = resourceId(name);
    if (!id || !isProgramInstance(instance)) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    // Looked up before decoding, so repeated loads return the same handle.
    if (HICON shared = findShared(*id))
        return shared;
    std::span<const std::uint8_t> bytes = findResourceBytes(RT_GROUP_ICON_ID, *id);
    std::vector<Icon> images = decodeIco(bytes.data(), bytes.size());
    const Icon* best = bestImage(images);
    // Covers data that is malformed as well as data with no usable image, since decodeIco returns
    // an empty list for both.
    if (!best) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    // Copies the image, as the vector that best points into ends with this call.
    return keepShared(*id, *best);
}

HBITMAP copyBitmap(const Bitmap& bitmap)
{
    // addGdi takes its object by value, so the new handle owns pixels separate from the icon's.
    return addGdi<HBITMAP>(bitmap);
}

} // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    return loadIcon(instance, name);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // A string name gives an empty optional, which never equals arrowId, so it falls through to
    // loadIcon and fails there.
    if (!instance && resourceId(name) == arrowId) {
        HICON arrow = findShared(arrowId);
        return arrow ? arrow : keepShared(arrowId, makeArrow());
    }
    return loadIcon(instance, name);
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    std::optional<WORD> id = resourceId(name);
    if (!id || !isProgramInstance(instance)) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    std::span<const std::uint8_t> bytes = findResourceBytes(RT_BITMAP_ID, *id);
    std::optional<Bitmap> bitmap = decodeBmp(bytes.data(), bytes.size());
    if (!bitmap) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    // Unlike icons, bitmaps are not kept: each call decodes again and returns a new handle for the
    // caller to delete.
    return addGdi<HBITMAP>(std::move(*bitmap));
}

BOOL DestroyIcon(HICON icon)
{
    Icon* found = findGdi<Icon>(icon);
    if (!found)
        return FALSE;
    // remove hands back the owning pointer, and dropping it frees the icon. A shared icon stays,
    // yet the call still reports success.
    if (!found->shared)
        gdiObjects().remove(handleValue(icon));
    return TRUE;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    Icon* found = findGdi<Icon>(icon);
    if (!found || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The caller owns copies of the bitmaps and deletes them.
    info->fIcon = found->isIcon ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(found->hotSpot.x);
    info->yHotspot = static_cast<DWORD>(found->hotSpot.y);
    info->hbmMask = copyBitmap(found->mask);
    info->hbmColor = found->colour ? copyBitmap(*found->colour) : nullptr;
    return TRUE;
}
