#pragma once

// The profiler's console variables, registered by static objects at start-up. Read them once static
// initialisation is over.

#include "core/cvar.h"

// "d_profilerAvgFrames": number of frames to average profiler data (int, 10).
extern CVar* const d_profilerAvgFrames;
// "d_profileLoadDepth": recursion depth to perform profiling to (int, 0).
extern CVar* const d_profileLoadDepth;
// "d_showTotalProfileLoadinfo": show total load profile times (bool, false).
extern CVar* const d_showTotalProfileLoadinfo;
