#include "platform/view/screen.h"

#include "platform/view/qt_display.h"
#include "platform/windows/display.h"

#include "platform/view/x_server.h"

#include <QApplication>
#include <QScreen>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace view {

namespace {

struct Screen {
    std::unique_ptr<QApplication> application;
    std::unique_ptr<QtDisplay> display;
};

std::unique_ptr<Screen>& screen()
{
    static std::unique_ptr<Screen> instance;
    return instance;
}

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

bool openScreen(int& argc, char** argv)
{
    if (screen())
        return true;
    if (std::optional<std::string> reason = missingDisplay()) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", reason->c_str());
        return false;
    }
    auto opened = std::make_unique<Screen>();
    opened->application = std::make_unique<QApplication>(argc, argv);
    // Qt sets the C library's locale from the environment; number text that reaches files
    // must keep '.' as its decimal point whatever the user's locale is.
    std::setlocale(LC_NUMERIC, "C");
    opened->display = std::make_unique<QtDisplay>();
    if (QScreen* primary = QGuiApplication::primaryScreen())
        winsys::setScreenSize(primary->geometry().width(), primary->geometry().height());
    winsys::setDisplay(opened->display.get());
    screen() = std::move(opened);
    return true;
}

void closeScreen()
{
    if (!screen())
        return;
    winsys::setDisplay(nullptr);
    screen().reset();
}

} // namespace view
