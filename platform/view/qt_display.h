#pragma once

// The window system's display on Qt Widgets: one widget per visible top-level window.

#include "platform/view/window_widget.h"
#include "platform/windows/display.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>

namespace view {

class QtDisplay : public winsys::Display {
public:
    QtDisplay();
    ~QtDisplay() override;

    void windowChanged(HWND window, winsys::WindowChange change) override;
    bool waitForInput(std::optional<winsys::Milliseconds> timeout) override;
    void pollInput() override;
    std::unique_ptr<winsys::ShownMessageBox> openMessageBox(HWND owner, std::string_view text,
                                                            std::string_view caption, UINT type) override;

    // The widget of a top-level window, or null when it is not shown.
    WindowWidget* windowWidget(HWND window) const;
    // Brings every widget up to date with the model now.
    void syncAll();

private:
    void scheduleSync(HWND topLevel);

    std::map<HWND, std::unique_ptr<WindowWidget>> windows_;
    std::set<HWND> pending_;
    // Owns the queued syncs, so that none runs after the display is gone.
    QObject context_;
};

// The display while the screen is open, or null.
QtDisplay* openDisplay();

} // namespace view
