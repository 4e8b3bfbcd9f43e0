#include "platform/view/virtual_keys.h"

#include "platform/view/scan_codes.h"
#include "platform/windows/messages.h"

#include <QKeyEvent>

#include <utility>

namespace view {

namespace {

WPARAM namedKey(int qtKey)
{
    static constexpr std::pair<int, WPARAM> keys[] = {
        {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},  {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU},        {Qt::Key_Space, VK_SPACE},  {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Up, VK_UP},        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Home, VK_HOME},         {Qt::Key_End, VK_END},      {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
    };
    for (const auto& [qt, virtualKey] : keys)
        if (qt == qtKey)
            return virtualKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VK_F1 + static_cast<WPARAM>(qtKey - Qt::Key_F1);
    return 0;
}

// The keypad's own keys; its movement keys (without Num Lock) and Enter are the named keys.
WPARAM keypadKey(int qtKey)
{
    static constexpr std::pair<int, WPARAM> keys[] = {
        {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
        {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
        {Qt::Key_Clear, VK_CLEAR},
    };
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_NUMPAD0 + static_cast<WPARAM>(qtKey - Qt::Key_0);
    for (const auto& [qt, virtualKey] : keys)
        if (qt == qtKey)
            return virtualKey;
    return 0;
}

// Qt numbers letters and digits as their upper-case characters, as the virtual keys do.
bool isLetter(int qtKey)
{
    return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
}

bool isDigit(int qtKey)
{
    return qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
}

WPARAM virtualKeyOf(const QKeyEvent& event, std::optional<ScanCode> scanCode, bool keypad)
{
    int qtKey = event.key();
    if (WPARAM key = keypad ? keypadKey(qtKey) : 0)
        return key;
    if (WPARAM key = namedKey(qtKey))
        return key;
    if (isLetter(qtKey))
        return static_cast<WPARAM>(qtKey);
    if (WPARAM key = scanCode ? virtualKeyAt(*scanCode) : 0)
        return key;
    // Without the key's code, a digit is known by what it types.
    if (isDigit(qtKey))
        return static_cast<WPARAM>(qtKey);
    return typedText(event).empty() ? 0 : VK_PACKET;
}

// Where the screen did not give the key's code, the keys whose virtual key tells that they are
// extended: those of the arrow block, and the keypad's Enter and /.
bool extendedByName(WPARAM key, bool keypad)
{
    if (keypad)
        return key == VK_RETURN || key == VK_DIVIDE;
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END ||
           key == VK_PRIOR || key == VK_NEXT || key == VK_INSERT || key == VK_DELETE;
}

} // namespace

std::u16string typedText(const QKeyEvent& event)
{
    std::u16string typed;
    for (QChar character : event.text())
        if (character.isPrint())
            typed += static_cast<char16_t>(character.unicode());
    return typed;
}

std::optional<winsys::KeyStroke> keyStroke(const QKeyEvent& event)
{
    std::optional<ScanCode> scanCode = scanCodeOfKey(event.nativeScanCode());
    bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    WPARAM key = virtualKeyOf(event, scanCode, keypad);
    if (!key)
        return std::nullopt;
    if (!scanCode)
        return winsys::KeyStroke{key, 0, extendedByName(key, keypad)};
    return winsys::KeyStroke{key, scanCode->code, scanCode->extended};
}

winsys::ModifierKeys modifiersDown(const QKeyEvent& event)
{
    Qt::KeyboardModifiers modifiers = event.modifiers();
    bool altGr = modifiers.testFlag(Qt::GroupSwitchModifier);
    return {modifiers.testFlag(Qt::ShiftModifier), altGr || modifiers.testFlag(Qt::ControlModifier),
            altGr || modifiers.testFlag(Qt::AltModifier)};
}

bool isAltGr(const QKeyEvent& event)
{
    return event.key() == Qt::Key_AltGr;
}

} // namespace view
