// One life of the demo scene with one injected fault, in a process of its own: the sweep runs it once
// per fault, and an allocation the program cannot do without ends the process.
//
//     render_fault_life GAME_FOLDER [allocation|d3d9|d3dx N]
//
// GAME_FOLDER holds the game's "Data" folder; it becomes the current directory, "Data" is mounted,
// and the log is written to "life.log" there. With a plan and N, the Nth allocation of the life, or
// its Nth call of the Direct3D 9 or D3DX stand-in that can be made to fail, fails; without one
// nothing fails. Each step of the life writes one line to standard output as it ends:
//
//     <step> <result> <fault>          step: create, scene, frame, reset, destroy
//     frame <draw calls> <primitives drawn> <primitives queued> <presented> <fault>
//     box <text>                       a message box the framework showed
//     fault <kind of the failed call, or ->   after the step in which the planned failure happened
//     counts <allocations> <d3d9 calls> <d3dx calls>
//
// <fault> is 1 once the planned failure has happened. The counts cover the life alone.

#include "core/log_stream.h"
#include "d3dapp/framework_globals.h"
#include "platform/alloc/velmet_test.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3dx9/d3dx9_test.h"
#include "platform/windows/messages.h"
#include "platform/windows/windows_test.h"
#include "tests/render/faults/fault_plans.h"
#include "tests/render/frame/scene_life.h"
#include "vfs/vfs_manager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using render_faults::Plan;
using render_testing::SceneLife;

// The frames drawn before the reset and after it; a fault in the last frame gets one frame more.
constexpr int framesBeforeReset = 2;
constexpr int framesAfterReset = 2;

class Life {
public:
    explicit Life(Plan plan) : plan_(plan) {}

    void run()
    {
        SceneLife life;
        if (!step("create", life.create()))
            return;
        // The frames' primitives are read from the device's draw records.
        d3d9_test::setRecording(g_d3dDevice, true);
        step("scene", life.buildScene());
        for (int i = 0; i < framesBeforeReset; ++i)
            frame(life);
        // A reset that fails is tried again, as the game's loop does on its next frame.
        if (!step("reset", life.reset()))
            step("reset", life.reset());
        for (int i = 0; i < framesAfterReset; ++i)
            frame(life);
        if (faulted_ && !faultedBeforeLastStep_)
            frame(life);
        life.destroy();
        step("destroy", true);
    }

private:
    bool step(const char* name, bool result)
    {
        if (noteFault())
            announceFault();
        std::printf("%s %d %d\n", name, result ? 1 : 0, faulted_ ? 1 : 0);
        std::fflush(stdout);
        return result;
    }

    void frame(SceneLife& life)
    {
        const SceneLife::FrameCounts counts = life.frame();
        if (noteFault())
            announceFault();
        std::printf("frame %u %u %u %d %d\n", counts.draws, counts.drawnPrimitives, counts.queuedPrimitives,
                    counts.presented ? 1 : 0, faulted_ ? 1 : 0);
        std::fflush(stdout);
    }

    // Whether the planned failure happened during the step that just ended.
    bool noteFault()
    {
        faultedBeforeLastStep_ = faulted_;
        faulted_ = render_faults::failedCalls(plan_) > 0;
        return faulted_ && !faultedBeforeLastStep_;
    }

    void announceFault() const
    {
        std::printf("fault %s\n", render_faults::failedCallName(plan_));
        std::fflush(stdout);
    }

    Plan plan_;
    bool faulted_ = false;
    bool faultedBeforeLastStep_ = false;
};

int usage()
{
    std::fprintf(stderr, "usage: render_fault_life GAME_FOLDER [allocation|d3d9|d3dx N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
        return usage();
    const std::optional<Plan> plan = argc == 4 ? render_faults::planByName(argv[2]) : Plan::none;
    const long n = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 0;
    if (!plan || (argc == 4 && n < 1))
        return usage();

    std::filesystem::current_path(argv[1]);
    // No log viewer: the lines go to the log file.
    setenv("XDG_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
    setenv(d3d9_test::adapterDescriptionVariable(), ADAPTER_DESCRIPTION, 1);
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("life.log", false);
    windows_test::answerMessageBoxes([](HWND, std::string_view text, std::string_view, UINT) {
        std::printf("box %.*s\n", static_cast<int>(text.size()), text.data());
        return IDOK;
    });

    render_faults::arm(*plan, n);
    {
        const auto files = std::make_unique<VFS::VFSManager>();
        // The file system says nothing of a failed mount: the game does.
        if (!files->mount("filesystem", "Data"))
            QEL::logLine("ERROR", "Cannot mount Data");
        Life(*plan).run();
    }
    const render_faults::Counts counts = render_faults::disarm();
    std::printf("counts %ld %ld %ld\n", counts.allocations, counts.d3d9Calls, counts.d3dxCalls);
    windows_test::answerMessageBoxes({});
    windows_test::reset();
    return 0;
}
