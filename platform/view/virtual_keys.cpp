#include "platform/view/virtual_keys.h"

#include "platform/windows/messages.h"

#include <Qt>

#include <utility>

namespace view {

WPARAM virtualKey(int qtKey)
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
    return 0;
}

} // namespace view
