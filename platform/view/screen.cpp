#include "platform/view/screen.h"

#include "platform/view/accessibility.h"
#include "platform/view/qt_display.h"
#include "platform/view/x_server.h"
#include "platform/windows/display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace view {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::optional<std::string> missingDisplay()
{
    std::string platform = environment("QT_QPA_PLATFORM");
    if (!platform.empty() && platform.rfind("xcb", 0) != 0)
        return std::nullopt;
    std::string x = environment("DISPLAY");
    if (x.empty() && (platform.empty() && !environment("WAYLAND_DISPLAY").empty()))
        return std::nullopt;
    if (x.empty())
        return "no display: DISPLAY is not set";
    // Qt ends the process when its X connection fails, so the X server is tried first.
    if (!xServerAnswers(x))
        return "cannot open the display " + x;
    return std::nullopt;
}

Screen::Screen(int& argc, char** argv)
{
    if (std::optional<std::string> reason = missingDisplay()) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", reason->c_str());
        return;
    }
    application_ = std::make_unique<QApplication>(argc, argv);
    // Qt sets the C library's locale from the environment; number text that reaches files
    // must keep '.' as its decimal point whatever the user's locale is.
    std::setlocale(LC_NUMERIC, "C");
    if (auto* x11 = application_->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->display())
        repeatKeysByPressesAlone(x11->display());
    display_ = std::make_unique<QtDisplay>();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        QRect work = primary->availableGeometry();
        winsys::setScreenSize(primary->geometry().width(), primary->geometry().height(),
                              RECT{work.left(), work.top(), work.right() + 1, work.bottom() + 1});
    }
    winsys::setDisplay(display_.get());
    accessibility_ = std::make_unique<Accessibility>();
}

Screen::~Screen()
{
    accessibility_.reset();
    if (display_)
        winsys::setDisplay(nullptr);
    // The widgets go before the application they belong to.
    display_.reset();
    application_.reset();
}

} // namespace view
