#include "platform/view/virtual_keys.h"

#include "platform/windows/messages.h"

#include <QKeyEvent>

#include <utility>

namespace view {

namespace {

WPARAM namedKey(int qtKey)
{
    static constexpr std::pair<int, WPARAM> keys[] = {
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},  {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Space, VK_SPACE},   {Qt::Key_Left, VK_LEFT},    {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Up, VK_UP},         {Qt::Key_Down, VK_DOWN},    {Qt::Key_Home, VK_HOME},
        {Qt::Key_End, VK_END},       {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_F1, VK_F1},
    };
    for (const auto& [qt, virtualKey] : keys)
        if (qt == qtKey)
            return virtualKey;
    // Qt numbers letters and digits as their upper-case characters, as the virtual keys do.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<WPARAM>(qtKey);
    return 0;
}

bool isArrowBlockKey(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END ||
           key == VK_PRIOR || key == VK_NEXT;
}

} // namespace

std::optional<VirtualKey> virtualKey(const QKeyEvent& event)
{
    WPARAM key = namedKey(event.key());
    if (key) {
        bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
        return VirtualKey{key, keypad ? key == VK_RETURN : isArrowBlockKey(key)};
    }
    for (QChar typed : event.text())
        if (typed.isPrint())
            return VirtualKey{VK_PACKET, false};
    return std::nullopt;
}

} // namespace view
