/*
 * Turns the bytes of an extended dialog template into a DialogTemplate and back.
 * parseDialogTemplate draws the fields one after another from a single ByteReader, so each read
 * depends on the ones before it having taken the right number of bytes. writeDialogTemplate
 * appends the same fields in the same order to a Writer, which collects the bytes. The two sides
 * must change together: a field added to one shifts everything after it for the other. A control's
 * creation data is the exception, skipped on reading and written as empty, so it does not survive
 * a round trip.
 */
#include "platform/windows/dialog_template.h"

#include "platform/windows/byte_reader.h"
#include "platform/windows/styles.h"

namespace winsys {

namespace {

constexpr WORD templateVersion = 1;
constexpr WORD extendedSignature = 0xFFFF;
constexpr WORD ordinalMark = 0xFFFF;
constexpr std::size_t itemLimit = 0xFFFF;

// Takes the terminating zero as well, so the reader stands at the next field. The ok check ends
// the loop when the data stops before a terminator.
std::u16string readText(ByteReader& in)
{
    std::u16string text;
    while (in.ok()) {
        char16_t unit = in.u16();
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

// A name is absent (0), an ordinal (0xFFFF and the number) or a terminated text.
TemplateName readName(ByteReader& in)
{
    WORD first = in.u16();
    if (first == 0)
        return {};
    if (first == ordinalMark)
        return {{}, in.u16()};
    TemplateName name;
    // The word already taken to tell the three forms apart is the text's first character, so it is
    // put back in front: for "OK", first holds 'O' and readText returns "K".
    name.text = static_cast<char16_t>(first) + readText(in);
    return name;
}

// The styles come first; a dialog puts its count of controls before the rectangle.
void readStyles(ByteReader& in, TemplateWindow& window)
{
    window.helpId = in.u32();
    window.exStyle = in.u32();
    window.style = in.u32();
}

void readRectangle(ByteReader& in, TemplateWindow& window)
{
    window.x = in.i16();
    window.y = in.i16();
    window.cx = in.i16();
    window.cy = in.i16();
}

class Writer {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    // Low byte first, as templates are stored: 0x1234 becomes 34 12. Wider values and texts are
    // built from this.
    void u16(std::uint16_t value)
    {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value)
    {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void text(const std::u16string& value)
    {
        for (char16_t unit : value)
            u16(unit);
        u16(0);
    }
    void name(const TemplateName& value)
    {
        if (value.isOrdinal()) {
            u16(ordinalMark);
            u16(value.ordinal);
        } else if (value.text.empty()) {
            u16(0);
        } else {
            text(value.text);
        }
    }
    void styles(const TemplateWindow& window)
    {
        u32(window.helpId);
        u32(window.exStyle);
        u32(window.style);
    }
    void rectangle(const TemplateWindow& window)
    {
        for (std::int16_t value : {window.x, window.y, window.cx, window.cy})
            u16(static_cast<WORD>(value));
    }
    // Pads with zeros, counted from the start of the template. An empty dialog titled "A" without
    // a font takes 26 + 2 + 2 + 4 = 34 bytes, so its first control starts at 36.
    void alignTo(std::size_t boundary)
    {
        while (bytes_.size() % boundary)
            u8(0);
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size)
{
    ByteReader in(data, size);
    if (in.u16() != templateVersion || in.u16() != extendedSignature)
        return std::nullopt;
    DialogTemplate dialog;
    readStyles(in, dialog);
    WORD count = in.u16();
    readRectangle(in, dialog);
    dialog.menu = readName(in);
    dialog.windowClass = readName(in);
    dialog.title = readText(in);
    // The font fields exist only with this style bit. Reading them without it would eat into the
    // first control.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = in.u16();
        dialog.weight = in.u16();
        dialog.italic = in.u8();
        dialog.charSet = in.u8();
        dialog.typeface = readText(in);
    }
    for (WORD i = 0; i < count && in.ok() && dialog.items.size() < itemLimit; ++i) {
        in.alignTo(4);
        DialogItem item;
        readStyles(in, item);
        readRectangle(in, item);
        item.id = in.i32();
        item.windowClass = readName(in);
        item.title = readName(in);
        // The inner read takes the length of the control's creation data, the outer call passes
        // over that many bytes.
        in.skip(in.u16());
        dialog.items.push_back(std::move(item));
    }
    // One check covers all the reads above, so a template cut short is rejected whole rather than
    // returned with some of its controls.
    if (!in.ok())
        return std::nullopt;
    return dialog;
}

std::vector<std::uint8_t> writeDialogTemplate(const DialogTemplate& dialog)
{
    Writer out;
    out.u16(templateVersion);
    out.u16(extendedSignature);
    out.styles(dialog);
    out.u16(static_cast<WORD>(dialog.items.size()));
    out.rectangle(dialog);
    out.name(dialog.menu);
    out.name(dialog.windowClass);
    out.text(dialog.title);
    if (dialog.style & DS_SETFONT) {
        out.u16(dialog.pointSize);
        out.u16(dialog.weight);
        out.u8(dialog.italic);
        out.u8(dialog.charSet);
        out.text(dialog.typeface);
    }
    for (const DialogItem& item : dialog.items) {
        out.alignTo(4);
        out.styles(item);
        out.rectangle(item);
        out.u32(static_cast<DWORD>(item.id));
        out.name(item.windowClass);
        out.name(item.title);
        out.u16(0);
    }
    return out.take();
}

} // namespace winsys
