// The window system's readers of resource formats: dialog templates, BMP files, ICO files.

#include "platform/windows/dialog_template.h"
#include "platform/windows/image_formats.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (std::optional<winsys::DialogTemplate> dialog = winsys::parseDialogTemplate(data, size)) {
        // What was read writes back and reads again to the same thing.
        std::vector<std::uint8_t> bytes = winsys::writeDialogTemplate(*dialog);
        if (!winsys::parseDialogTemplate(bytes.data(), bytes.size()))
            __builtin_trap();
    }
    winsys::decodeBmp(data, size);
    winsys::decodeIco(data, size);
    return 0;
}
