/*
 * Checks the adapters a runtime reports when it takes them from an X server and not from a
 * description. The parameterised test starts a virtual server, points DISPLAY at it, creates the
 * runtime and compares its modes with the screen that was asked for. Where no server can be
 * started, that test is skipped. The last test runs with neither display nor description.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

using namespace d3d9_testing;

// A virtual X server of one screen, started for the test and stopped with it.
class VirtualDisplay {
public:
    // The server gets the write end of a pipe as -displayfd, picks a free display number itself
    // and reports it there. If the pipe or the start fails, pid_ is 0 and name_ empty.
    explicit VirtualDisplay(const std::string& screen)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        const std::string fd = std::to_string(pipeEnds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                              nullptr};
        // The server's own output would keep the test's output open after the test.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy has to be closed before reading. Otherwise a server that exits early
        // would not end the pipe, and the read would wait out its timeout.
        close(pipeEnds[1]);
        if (pid_ != 0)
            name_ = readDisplayNumber(pipeEnds[0]);
        close(pipeEnds[0]);
    }

    ~VirtualDisplay()
    {
        // With pid 0, kill would signal the test's own process group. The wait reaps the child, so
        // the server is gone before the next test.
        if (pid_ != 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // A copy would stop the same process a second time.
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when no server could be started.
    const std::string& name() const { return name_; }

private:
    // The server writes its display number and a line feed once it accepts connections.
    static std::string readDisplayNumber(int fd)
    {
        std::string number;
        pollfd ready{fd, POLLIN, 0};
        char c = 0;
        // Waits up to ten seconds for each byte; a 9 and a line feed give ":9". A timeout, an
        // error or a closed pipe drops the digits read so far and gives an empty name.
        while (poll(&ready, 1, 10000) == 1 && read(fd, &c, 1) == 1) {
            if (c == '\n')
                return ":" + number;
            number += c;
        }
        return {};
    }

    pid_t pid_ = 0;
    std::string name_;
};

// Both variables belong to the whole process and outlast the call, so each call sets or clears
// both. Clearing DISPLAY keeps a real desktop session out of the test without a display.
Ref<IDirect3D9> displayRuntime(const std::string& display)
{
    unsetenv(d3d9_test::adapterDescriptionVariable());
    if (display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", display.c_str(), 1);
    return Ref<IDirect3D9>(Direct3DCreate9(D3D_SDK_VERSION));
}

struct Screen {
    std::string geometry;
    D3DFORMAT format;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.geometry;
}

class DisplayAdapters : public testing::TestWithParam<Screen> {};

TEST_P(DisplayAdapters, AreTheModesTheServerReports)
{
    VirtualDisplay display(GetParam().geometry);
    if (display.name().empty())
        GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    // Declared after the server, so the runtime is destroyed first, while the server still runs.
    Ref<IDirect3D9> d3d = displayRuntime(display.name());
    ASSERT_NE(d3d, nullptr);
    ASSERT_EQ(d3d->GetAdapterCount(), 1u);
    ASSERT_EQ(d3d->GetAdapterModeCount(0, GetParam().format), 1u);
    // Asks for the format the server does not have: X8R8G8B8 on the 16-bit screen, R5G6B5 on the
    // other.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, GetParam().format == D3DFMT_R5G6B5 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5), 0u);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(d3d->EnumAdapterModes(0, GetParam().format, 0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1280u);
    EXPECT_EQ(mode.Height, 1024u);
    EXPECT_EQ(mode.RefreshRate, 0u); // a virtual server gives no timing
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Width, 1280u);
    EXPECT_EQ(desktop.Format, GetParam().format);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, desktop.Format, D3DFMT_UNKNOWN, TRUE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, desktop.Format, D3DFMT_UNKNOWN, TRUE), D3DERR_NOTAVAILABLE);
}

INSTANTIATE_TEST_SUITE_P(Depths, DisplayAdapters,
                         testing::Values(Screen{"1280x1024x24", D3DFMT_X8R8G8B8}, Screen{"1280x1024x16", D3DFMT_R5G6B5}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return info.param.format == D3DFMT_R5G6B5 ? "SixteenBit" : "ThirtyTwoBit";
                         });

// Nothing to describe is not an error: the runtime starts with no adapters, whereas a named
// description that is missing or malformed gives null.
TEST(DisplayAdapters, NoDisplayAndNoDescriptionIsARuntimeWithoutAdapters)
{
    Ref<IDirect3D9> d3d = displayRuntime("");
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 0u);
}

} // namespace
