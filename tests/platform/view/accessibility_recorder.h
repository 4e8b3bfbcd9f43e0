#pragma once

// Qt's accessibility switched on for a test, as an assistive client on the desktop's bus switches
// it on, with the events it raises heard in place of the bus: each with its type, the window whose
// widget it is about, the line of a list it names and, for a state change, the states that changed.

#include "platform/windows/user_types.h"

#include <QAccessible>

#include <string>
#include <vector>

namespace view_test {

class AccessibilityRecorder {
public:
    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder&) = delete;
    AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

    struct Heard {
        QAccessible::Event type;
        // Null for an object that shows no window.
        HWND window;
        // The line of a list, or -1.
        int child;
        QAccessible::State changed;
    };
    std::vector<Heard> heard;
};

// The states set, by name, joined by "+": "focusable+focused+default".
std::string stateNames(const QAccessible::State& state);

// An event as a test names it: "Focus", "Selection", "NameChanged", "ObjectShow", "ObjectHide", or
// the states a change is about ("checked", "default+pressed"), then the window's name in the test
// and the line, if any: "Focus list:3".
std::string describe(const AccessibilityRecorder::Heard& event, const std::string& window);

} // namespace view_test
