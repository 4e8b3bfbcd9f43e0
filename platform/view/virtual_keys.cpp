#include "platform/view/virtual_keys.h"

#include "platform/view/scan_codes.h"
#include "platform/view/x_server.h"
#include "platform/windows/messages.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <string_view>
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

// The keypad's own keys: its operators, and, when the keyboard gave no scan code, its digits as
// typed with Num Lock; its movement keys and Enter are the named keys.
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
bool isLetter(WPARAM key)
{
    return key >= 'A' && key <= 'Z';
}

bool isDigit(char32_t character)
{
    return character >= '0' && character <= '9';
}

// The punctuation keys of a US keyboard by the two characters each types, unshifted and shifted.
WPARAM punctuationKeyTyping(char32_t character)
{
    static constexpr std::pair<std::u32string_view, WPARAM> keys[] = {
        {U",<", VK_OEM_COMMA}, {U".>", VK_OEM_PERIOD}, {U";:", VK_OEM_1}, {U"/?", VK_OEM_2},
        {U"-_", VK_OEM_MINUS}, {U"=+", VK_OEM_PLUS},   {U"`~", VK_OEM_3}, {U"[{", VK_OEM_4},
        {U"\\|", VK_OEM_5},    {U"]}", VK_OEM_6},      {U"'\"", VK_OEM_7},
    };
    for (const auto& [pair, virtualKey] : keys)
        if (pair.find(character) != std::u32string_view::npos)
            return virtualKey;
    return 0;
}

// Qt's connection to the X server, when the screen is an X server's.
void* xDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// What the key of the event types without a modifier: the X server's keymap says, for shifted and
// unshifted presses alike; without it, what the event typed.
std::optional<char32_t> typedUnshifted(const QKeyEvent& event)
{
    if (void* display = xDisplay())
        return firstLevelCharacter(display, event.nativeScanCode());
    QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    return static_cast<char32_t>(text.toUcs4().front());
}

// A printing key by where it lies, unless it lies where a US keyboard has a letter and types no
// letter: then by what it types, a US punctuation key's character or a digit (another character
// leaves it named by its place). Only then is the keymap asked what the key types.
WPARAM printingKey(const QKeyEvent& event, ScanCode place)
{
    WPARAM key = virtualKeyAt(place);
    if (!isLetter(key))
        return key;
    std::optional<char32_t> typed = typedUnshifted(event);
    if (!typed || QChar::isLetter(*typed))
        return key;
    if (WPARAM punctuation = punctuationKeyTyping(*typed))
        return punctuation;
    return isDigit(*typed) ? static_cast<WPARAM>(*typed) : key;
}

WPARAM virtualKeyOf(const QKeyEvent& event, std::optional<ScanCode> scanCode, bool keypad)
{
    int qtKey = event.key();
    if (WPARAM key = keypad ? keypadKey(qtKey) : 0)
        return key;
    if (WPARAM key = namedKey(qtKey))
        return key;
    if (isLetter(static_cast<WPARAM>(qtKey)))
        return static_cast<WPARAM>(qtKey);
    if (WPARAM key = scanCode ? printingKey(event, *scanCode) : 0)
        return key;
    // Without the key's code, a digit is known by what it types.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<WPARAM>(qtKey);
    return typedText(event).empty() ? 0 : VK_PACKET;
}

// A keypad digit key by Windows' rule; none for other keys. Under X, Shift inverts Num Lock on the
// keypad: a key that types its digit without Shift, or its movement key with Shift, tells that Num
// Lock is on.
std::optional<winsys::KeyStroke> keypadDigitStroke(const QKeyEvent& event)
{
    std::optional<ScanCode> place = scanCodeOfKey(event.nativeScanCode());
    std::optional<KeypadDigitKey> key = place ? keypadDigitKeyAt(*place) : std::nullopt;
    if (!key)
        return std::nullopt;
    int qtKey = event.key();
    bool typesDigit = (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma;
    bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    bool numLock = typesDigit != shift;
    WPARAM virtualKey = numLock && !shift ? key->digit : key->movement;
    return winsys::KeyStroke{virtualKey, place->code, false, numLock && shift};
}

bool isKeypadDigit(WPARAM key)
{
    return (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) || key == VK_DECIMAL;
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
    // Under X a keypad digit key with Shift and without Num Lock types its digit; on Windows it is
    // its movement key, which types nothing.
    std::optional<winsys::KeyStroke> keypadDigit = keypadDigitStroke(event);
    if (keypadDigit && !isKeypadDigit(keypadDigit->key))
        return {};
    std::u16string typed;
    for (QChar character : event.text())
        if (character.isPrint())
            typed += static_cast<char16_t>(character.unicode());
    return typed;
}

std::optional<winsys::KeyStroke> keyStroke(const QKeyEvent& event)
{
    if (std::optional<winsys::KeyStroke> keypadDigit = keypadDigitStroke(event))
        return keypadDigit;
    std::optional<ScanCode> scanCode = scanCodeOfKey(event.nativeScanCode());
    bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    WPARAM key = virtualKeyOf(event, scanCode, keypad);
    if (!key)
        return std::nullopt;
    if (!scanCode)
        return winsys::KeyStroke{key, 0, extendedByName(key, keypad)};
    return winsys::KeyStroke{key, scanCode->code, scanCode->extended};
}

winsys::ModifierKeys modifiersDown(Qt::KeyboardModifiers modifiers)
{
    bool altGr = modifiers.testFlag(Qt::GroupSwitchModifier);
    return {modifiers.testFlag(Qt::ShiftModifier), altGr || modifiers.testFlag(Qt::ControlModifier),
            altGr || modifiers.testFlag(Qt::AltModifier)};
}

bool isAltGr(const QKeyEvent& event)
{
    return event.key() == Qt::Key_AltGr;
}

std::optional<std::vector<winsys::KeyStroke>> keysDownOnKeyboard()
{
    void* display = xDisplay();
    if (!display)
        return std::nullopt;
    bool numLock = numLockOn(display);
    std::vector<winsys::KeyStroke> keys;
    for (std::uint32_t keyCode : keyCodesDown(display)) {
        std::optional<ScanCode> place = scanCodeOfKey(keyCode);
        if (!place)
            continue;
        WPARAM key = namedKeyAt(*place);
        if (std::optional<KeypadDigitKey> keypadDigit = keypadDigitKeyAt(*place))
            key = numLock ? keypadDigit->digit : keypadDigit->movement;
        if (!key)
            key = virtualKeyAt(*place);
        if (key)
            keys.push_back({key, place->code, place->extended});
    }
    return keys;
}

} // namespace view
