// The framework's process-wide objects, in the order they are constructed.

#include "d3dapp/framework_globals.h"

#include "core/cvar_registry.h"
#include "d3dapp/render_states.h"

// Plain pointers with constant initial values, so they are already null before any constructor in
// the program runs.
IDirect3D9* g_d3d = nullptr;
IDirect3DDevice9* g_d3dDevice = nullptr;
bool g_fatalErrorShown = false;

namespace {
constexpr std::uint32_t frameworkCVarFlags = 1;
} // namespace

// Registration runs during static initialisation. Within one source file that follows the order of
// definition, so moving these lines changes the order of registration.
CVar* const g_cvarGrPerf = cvarRegister("d_grPerf", CVarBool, "false", frameworkCVarFlags, "debug graphics performance");
CVar* const g_cvarFsSizes =
    cvarRegister("g_fsSizes", CVarFloat3, "1024 768 0", frameworkCVarFlags, "fullscreen window sizes");
CVar* const g_cvarWndSizes = cvarRegister("g_wndSizes", CVarFloat3, "1024 768 0", frameworkCVarFlags, "window sizes");
CVar* const g_cvarWndTitle = cvarRegister("g_wndTitle", CVarString, "", frameworkCVarFlags, "");

IDirect3DDevice9* RenderStates::device_ = nullptr;
// False at the start, so the first RenderStates::init sends the defaults to the device.
bool RenderStates::defaultsCurrent_ = false;
bool RenderStates::worldIdentity_ = false;
// The tables get their contents from buildDefaultTables, which init calls.
RenderStates::StateTable RenderStates::defaultRenderStates_;
RenderStates::StateTable RenderStates::defaultStageStates_[RenderStates::stageCount];
RenderStates::StateTable RenderStates::defaultSamplerStates_[RenderStates::samplerCount];
D3DMATRIX RenderStates::world_{};
