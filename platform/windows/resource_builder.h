#pragma once

// Building the program's resources from their descriptions, as a resource compiler would.
// Each call keeps the bytes it makes for the life of the process and registers them.

#include "platform/windows/dialog_template.h"
#include "platform/windows/resources.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace winsys {

void registerDialog(WORD id, WORD language, const DialogTemplate& dialog);

// Strings by id; the ids are grouped into the blocks of sixteen the string table is made of.
void registerStrings(WORD language, std::span<const std::pair<WORD, std::u16string_view>> strings);

// A resource kept in its file format (a .bmp file, an .ico file, a manifest).
void registerFile(WORD type, WORD id, WORD language, std::vector<std::uint8_t> bytes);

} // namespace winsys
