#pragma once

// The program's resources as the window system looks them up.

#include "platform/windows/resources.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace winsys {

// The bytes of a resource by type and id: the first language registered for it.
std::span<const std::uint8_t> findResourceBytes(WORD type, WORD id);

// The instance handle of the program, the one module that holds resources.
HINSTANCE programInstance();

// True when instance names the program (null does too).
bool isProgramInstance(HINSTANCE instance);

// Keeps bytes for the life of the process and returns where they now live.
std::span<const std::uint8_t> keepBytes(std::vector<std::uint8_t> bytes);

} // namespace winsys
