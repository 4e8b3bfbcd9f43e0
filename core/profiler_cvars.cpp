/*
 * Registers the profiler's three console variables during static initialisation and keeps the
 * returned pointers, which are null until their initialisers have run.
 */
#include "core/profiler_cvars.h"

#include "core/cvar_registry.h"

CVar* const d_profilerAvgFrames =
    cvarRegister("d_profilerAvgFrames", CVarInt, "10", 1, "number of frames to average profiler data");
CVar* const d_profileLoadDepth =
    cvarRegister("d_profileLoadDepth", CVarInt, "0", 16, "recursion depth to perform profiling to");
CVar* const d_showTotalProfileLoadinfo =
    cvarRegister("d_showTotalProfileLoadinfo", CVarBool, "false", 16, "show total load profile times");
