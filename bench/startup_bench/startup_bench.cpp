// Start-up of the options program against a minimal Qt program, on the display in DISPLAY:
// the time from starting each program to its dialog on screen and back out through OK (Enter).
// Both run alternately in the same benchmark; the counter "ratio" is program / floor. Run it on
// a display without a window manager, e.g. Xvfb :1 & DISPLAY=:1 bench_startup.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// Starts a program in a folder.
pid_t start(const std::string& program, const std::filesystem::path& folder)
{
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

// A shown top-level window of that title, or 0. Without a window manager the programs'
// windows are children of the root window.
Window shownWindow(Display* display, const std::string& title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && title == name &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        XFree(name);
    }
    XFree(children);
    return found;
}

void sendKey(Display* display, Window window, KeySym key, int type)
{
    XKeyEvent event{};
    event.type = type;
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, key);
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
    XSync(display, False);
}

// The release of the key whose press closed the window finds no window: that is expected.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Starts the program, waits for its window of that title, presses Enter in it and waits for
// the program to end. Returns the seconds that took.
double startShowAndAccept(Display* display, const std::string& program, const std::string& title,
                          const std::filesystem::path& folder)
{
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = start(program, folder);
    Window window = 0;
    while (!(window = shownWindow(display, title)))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    sendKey(display, window, XK_Return, KeyPress);
    sendKey(display, window, XK_Return, KeyRelease);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_StartToDialogAndBackThroughOk(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs a display (DISPLAY), for example Xvfb without a window manager");
        return;
    }
    XSetErrorHandler(ignoreErrors);
    // A copy of the demo folder, so that OK writes there.
    const auto game = std::filesystem::temp_directory_path() / "zorvan-startup-bench";
    std::filesystem::remove_all(game);
    std::filesystem::copy(OPTIONS_DEMO_FOLDER, game, std::filesystem::copy_options::recursive);
    double floor = 0;
    double program = 0;
    for (auto _ : state) {
        double floorTime = startShowAndAccept(display, STARTUP_FLOOR_PROGRAM, "Floor", game);
        double programTime = startShowAndAccept(display, OPTIONS_PROGRAM, "Quorthal", game);
        floor += floorTime;
        program += programTime;
        state.SetIterationTime(programTime);
    }
    std::filesystem::remove_all(game);
    XCloseDisplay(display);
    state.counters["floor_ms"] = 1000 * floor / static_cast<double>(state.iterations());
    state.counters["program_ms"] = 1000 * program / static_cast<double>(state.iterations());
    state.counters["ratio"] = program / floor;
}

BENCHMARK(BM_StartToDialogAndBackThroughOk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
