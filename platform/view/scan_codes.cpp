#include "platform/view/scan_codes.h"

#include "platform/windows/messages.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace view {

namespace {

// The X server's evdev keycodes are the kernel's key codes plus 8.
constexpr std::uint32_t evdevOffset = 8;
// Up to F12 the kernel numbers the keys of a PC keyboard by their scan codes; 84 and 85 are keys
// of other keyboards.
constexpr std::uint32_t lastPlainKey = 88;
constexpr std::uint32_t firstOtherKey = 84;
constexpr std::uint32_t lastOtherKey = 85;

// The extended keys, by the kernel's key code: the keypad's Enter and /, the right Ctrl and Alt,
// and the block of Insert, Delete, Home, End, Page Up, Page Down and the arrows.
constexpr std::pair<std::uint32_t, DWORD> extendedKeys[] = {
    {96, 0x1C},  {97, 0x1D},  {98, 0x35},  {100, 0x38}, {102, 0x47}, {103, 0x48}, {104, 0x49},
    {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50}, {109, 0x51}, {110, 0x52}, {111, 0x53},
};

// The punctuation keys of a US keyboard, by their scan codes.
constexpr std::pair<DWORD, WPARAM> punctuationKeys[] = {
    {0x0C, VK_OEM_MINUS}, {0x0D, VK_OEM_PLUS}, {0x1A, VK_OEM_4},     {0x1B, VK_OEM_6},
    {0x27, VK_OEM_1},     {0x28, VK_OEM_7},    {0x29, VK_OEM_3},     {0x2B, VK_OEM_5},
    {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_2},   {0x56, VK_OEM_102},
};

// The letter rows, each from the scan code of its left end.
constexpr std::pair<std::string_view, DWORD> letterRows[] = {
    {"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};

// The digit row: 1 to 9, then 0.
constexpr DWORD digitOne = 0x02;
constexpr DWORD digitZero = 0x0B;

} // namespace

std::optional<ScanCode> scanCodeOfKey(std::uint32_t xKeyCode)
{
    if (xKeyCode <= evdevOffset)
        return std::nullopt;
    std::uint32_t key = xKeyCode - evdevOffset;
    if (key <= lastPlainKey && (key < firstOtherKey || key > lastOtherKey))
        return ScanCode{key, false};
    for (const auto& [kernelCode, scanCode] : extendedKeys)
        if (kernelCode == key)
            return ScanCode{scanCode, true};
    return std::nullopt;
}

WPARAM virtualKeyAt(ScanCode key)
{
    if (key.extended)
        return 0;
    if (key.code >= digitOne && key.code < digitZero)
        return '1' + (key.code - digitOne);
    if (key.code == digitZero)
        return '0';
    for (const auto& [letters, first] : letterRows)
        if (key.code >= first && key.code < first + letters.size())
            return static_cast<WPARAM>(letters[key.code - first]);
    for (const auto& [code, virtualKey] : punctuationKeys)
        if (code == key.code)
            return virtualKey;
    return 0;
}

} // namespace view
