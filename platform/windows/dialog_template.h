#pragma once

// Extended dialog templates: the description of a dialog and its controls, and its bytes as
// held in the resources.

#include "platform/windows/user_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winsys {

// A name in a template: a text, or an ordinal (a resource id, or a predefined class).
struct TemplateName {
    std::u16string text;
    WORD ordinal = 0;

    bool isOrdinal() const { return ordinal != 0; }
};

// Ordinals of the predefined control classes.
inline constexpr WORD buttonClassOrdinal = 0x0080;
inline constexpr WORD staticClassOrdinal = 0x0082;
inline constexpr WORD listBoxClassOrdinal = 0x0083;

// What a dialog and each of its controls have alike.
struct TemplateWindow {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    // In dialog units.
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
};

struct DialogItem : TemplateWindow {
    std::int32_t id = 0;
    TemplateName windowClass;
    TemplateName title;
};

struct DialogTemplate : TemplateWindow {
    TemplateName menu;
    TemplateName windowClass;
    std::u16string title;
    // Present when the style has DS_SETFONT.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charSet = 0;
    std::u16string typeface;
    std::vector<DialogItem> items;
};

// Reads an extended template; nothing when the bytes are not one.
std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size);

// Writes the bytes of an extended template.
std::vector<std::uint8_t> writeDialogTemplate(const DialogTemplate& dialog);

} // namespace winsys
