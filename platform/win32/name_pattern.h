#pragma once

#include <string_view>

namespace win32 {

// Whether a file name matches a Windows search pattern: "*" stands for any run of characters, "?" for
// any one, other characters match without regard to ASCII case, and a pattern ending in ".*" also
// matches the name without that ending (so "*.*" matches every name, "readme.*" matches "readme").
bool matchesNamePattern(std::string_view name, std::string_view pattern);

} // namespace win32
