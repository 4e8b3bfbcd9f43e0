// Stands for the program's own globals (the application object).

#include "tests/core/startup/startup_probe.h"

StartupProbe applicationProbe("a_startupApplication");
