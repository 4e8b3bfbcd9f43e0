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

// The keypad's digit keys, by their scan codes.
constexpr std::pair<DWORD, KeypadDigitKey> keypadDigitKeys[] = {
    {0x47, {VK_NUMPAD0 + 7, VK_HOME}},  {0x48, {VK_NUMPAD0 + 8, VK_UP}},    {0x49, {VK_NUMPAD0 + 9, VK_PRIOR}},
    {0x4B, {VK_NUMPAD0 + 4, VK_LEFT}},  {0x4C, {VK_NUMPAD0 + 5, VK_CLEAR}}, {0x4D, {VK_NUMPAD0 + 6, VK_RIGHT}},
    {0x4F, {VK_NUMPAD0 + 1, VK_END}},   {0x50, {VK_NUMPAD0 + 2, VK_DOWN}},  {0x51, {VK_NUMPAD0 + 3, VK_NEXT}},
    {0x52, {VK_NUMPAD0 + 0, VK_INSERT}}, {0x53, {VK_DECIMAL, VK_DELETE}},
};

// The keys that type no character of their own, by scan code and extended flag; F11 and F12 lie
// apart from F1 to F10.
constexpr std::pair<ScanCode, WPARAM> namedKeys[] = {
    {{0x01, false}, VK_ESCAPE},   {{0x0E, false}, VK_BACK},     {{0x0F, false}, VK_TAB},
    {{0x1C, false}, VK_RETURN},   {{0x1C, true}, VK_RETURN},    {{0x1D, false}, VK_CONTROL},
    {{0x1D, true}, VK_CONTROL},   {{0x2A, false}, VK_SHIFT},    {{0x36, false}, VK_SHIFT},
    {{0x38, false}, VK_MENU},     {{0x38, true}, VK_MENU},      {{0x39, false}, VK_SPACE},
    {{0x37, false}, VK_MULTIPLY}, {{0x4A, false}, VK_SUBTRACT}, {{0x4E, false}, VK_ADD},
    {{0x35, true}, VK_DIVIDE},    {{0x57, false}, VK_F1 + 10},  {{0x58, false}, VK_F1 + 11},
    {{0x47, true}, VK_HOME},      {{0x48, true}, VK_UP},        {{0x49, true}, VK_PRIOR},
    {{0x4B, true}, VK_LEFT},      {{0x4D, true}, VK_RIGHT},     {{0x4F, true}, VK_END},
    {{0x50, true}, VK_DOWN},      {{0x51, true}, VK_NEXT},      {{0x52, true}, VK_INSERT},
    {{0x53, true}, VK_DELETE},
};
constexpr DWORD functionOne = 0x3B;
constexpr DWORD functionTen = 0x44;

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

std::optional<KeypadDigitKey> keypadDigitKeyAt(ScanCode key)
{
    if (key.extended)
        return std::nullopt;
    for (const auto& [code, keypadKey] : keypadDigitKeys)
        if (code == key.code)
            return keypadKey;
    return std::nullopt;
}

WPARAM namedKeyAt(ScanCode key)
{
    if (!key.extended && key.code >= functionOne && key.code <= functionTen)
        return VK_F1 + (key.code - functionOne);
    for (const auto& [place, virtualKey] : namedKeys)
        if (place.code == key.code && place.extended == key.extended)
            return virtualKey;
    return 0;
}

} // namespace view
