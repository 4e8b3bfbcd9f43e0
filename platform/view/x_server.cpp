/*
 * Asks an X server directly, through Xlib and XKB, whether it answers and what state its keyboard
 * is in. Apart from the connection test, which opens and closes its own connection, the functions
 * borrow the caller's Display and leave it open.
 */
#include "platform/view/x_server.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace view {

bool xServerAnswers(const std::string& displayName)
{
    Display* connection = XOpenDisplay(displayName.c_str());
    if (!connection)
        return false;
    XCloseDisplay(connection);
    return true;
}

void repeatKeysByPressesAlone(void* xDisplay)
{
    Bool supported = False;
    XkbSetDetectableAutoRepeat(static_cast<Display*>(xDisplay), True, &supported);
}

std::vector<std::uint32_t> keyCodesDown(void* xDisplay)
{
    // One bit for each of 256 key codes: code 38 is bit 6 of byte 4.
    char keys[32] = {};
    XQueryKeymap(static_cast<Display*>(xDisplay), keys);
    std::vector<std::uint32_t> down;
    for (std::uint32_t code = 0; code < 8 * sizeof keys; ++code)
        if (static_cast<unsigned char>(keys[code / 8]) & (1u << (code % 8)))
            down.push_back(code);
    return down;
}

bool numLockOn(void* xDisplay)
{
    auto* display = static_cast<Display*>(xDisplay);
    Bool on = False;
    Atom numLock = XInternAtom(display, "Num Lock", False);
    return XkbGetNamedIndicator(display, numLock, nullptr, &on, nullptr, nullptr) && on;
}

std::optional<char32_t> firstLevelCharacter(void* xDisplay, std::uint32_t keyCode)
{
    auto* display = static_cast<Display*>(xDisplay);
    XkbStateRec state{};
    // Refused before the cast to KeyCode, a single byte, which would turn 294 into 38.
    if (keyCode > 255 || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keyCode), state.group, 0);
    // Latin-1 symbols are their characters; others name theirs with a tag in the top byte.
    constexpr KeySym unicodeTag = 0x01000000;
    if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
        return static_cast<char32_t>(symbol);
    if ((symbol & 0xFF000000) == unicodeTag)
        return static_cast<char32_t>(symbol & 0x00FFFFFF);
    // Keys such as Return (0xFF0D) fall outside both ranges and carry no tag, so they type no
    // character.
    return std::nullopt;
}

} // namespace view
