#pragma once

// Command ids of the framework.

#include "platform/windows/user_types.h"

inline constexpr UINT ID_HELP = 0xE146;
