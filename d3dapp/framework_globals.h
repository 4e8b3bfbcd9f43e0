#pragma once

// The framework's process-wide objects. They are defined together in framework_globals.cpp so
// that they are constructed in one known order: the console variables first, then the tables
// of the render-state cache.

#include "core/cvar.h"
#include "platform/d3d9/d3d9.h"

// The Direct3D object and the current device; null when there is none. The renderer reads them.
extern IDirect3D9* g_d3d;
extern IDirect3DDevice9* g_d3dDevice;

// "d_grPerf": create the device on a performance-analysis adapter when one exists.
extern CVar* const g_cvarGrPerf;
// "g_fsSizes" and "g_wndSizes": width and height of the default full-screen and window sizes.
extern CVar* const g_cvarFsSizes;
extern CVar* const g_cvarWndSizes;
// "g_wndTitle": the window title and the caption of the framework's message boxes.
extern CVar* const g_cvarWndTitle;

// Set by the first fatal Direct3D report of the process; no report is shown after it.
extern bool g_fatalErrorShown;
