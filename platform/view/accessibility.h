#pragma once

// The window system's windows on the desktop's accessibility bus, through Qt's: the interfaces of
// the widgets that show windows, made by Qt's factory as Qt asks for them, and the events a screen
// reader hears as the window system changes (the focus, names, states, a list's selection), raised
// only while an assistive client is there. Qt itself raises the events of the widgets shown and
// hidden as the windows are, and the focus of the top-level widget as it becomes active; once it
// has, the window system's focus in it is announced again.

#include "platform/windows/accessibility.h"

#include <QObject>

namespace view {

class Accessibility : public winsys::AccessibilityListener {
public:
    Accessibility();
    ~Accessibility() override;
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    void accessibleChange(HWND window, winsys::AccessibleChange change) override;

private:
    // Owns the connection to Qt's focus changes and the announcements queued from it.
    QObject context_;
};

} // namespace view
