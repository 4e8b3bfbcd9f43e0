#pragma once

// Reads an adapter description: plain text, one statement per line, '#' starts a comment.
//
//   runtime unavailable                  Direct3DCreate9 gives null
//   adapter                              starts the next adapter (its HAL device has default caps)
//   description TEXT | driver TEXT       identifier texts (the rest of the line)
//   vendor N | device-id N               identifier numbers
//   mode FORMAT WxH RATE...              display modes of one size, one per refresh rate
//   desktop FORMAT WxH RATE              the current display mode (required)
//   device HAL|REF|SW                    selects a device type of the adapter; REF and SW exist
//                                        only when named
//   caps FIELD VALUE...                  D3DCAPS9 fields of the selected device type
//   windowed yes|no                      whether it renders into a window
//   create-fails HRESULT                 CreateDevice gives this code once the arguments are valid
//   backbuffer|depth|rendertarget|texture FORMAT...   formats accepted for that use
//   depth-texture [FORMAT...]            depth formats a texture can have (D24S8 unless named;
//                                        none when the list is empty)
//   instancing yes|no                    whether the format query of the FOURCC INST succeeds
//                                        (no unless named)
//   multisample TYPE LEVELS [FORMAT...]  a multisample type, its quality levels and the formats
//                                        that accept it (all when none is named);
//                                        "multisample none" accepts no type but NONE
//
// Numbers are decimal or 0x hexadecimal; formats are D3DFMT names without the prefix, or
// FOURCC:XXXX. Lists given for a device type replace its defaults.

#include "platform/d3d9/adapters/adapter_description.h"

#include <optional>
#include <string>
#include <string_view>

namespace d3d9rt {

// The description, or nothing with the reason ("line N: ...") in error.
std::optional<RuntimeDescription> parseAdapterDescription(std::string_view text, std::string& error);

} // namespace d3d9rt
