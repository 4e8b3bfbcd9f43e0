// Stands for the globals of a library linked into the program (the framework's console variables).

#include "tests/core/startup/startup_probe.h"

StartupProbe frameworkProbe("g_startupFramework");
