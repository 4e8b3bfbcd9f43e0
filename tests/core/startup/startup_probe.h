#pragma once

// A global object of the test program that stands for the globals of the program and its libraries:
// it registers a console variable, tries to log while it is constructed and destroyed, and at exit
// checks that its variable is still registered.

#include "core/cvar_registry.h"
#include "core/log_stream.h"

#include <cstdio>
#include <cstdlib>

class StartupProbe {
public:
    explicit StartupProbe(const char* variableName)
        : variableName_(variableName)
        , variable_(cvarRegister(variableName, CVarInt, "1", 1, "startup probe"))
        , sawLog_(QEL::LogStream::instance != nullptr)
    {
        QEL::logLine("MESSAGE", "constructing ", variableName);
    }
    ~StartupProbe()
    {
        QEL::logLine("MESSAGE", "destroying ", variableName_);
        if (cvarFind(variableName_) != variable_) {
            std::fputs("a console variable was gone before the global that registered it\n", stderr);
            std::abort();
        }
    }
    StartupProbe(const StartupProbe&) = delete;
    StartupProbe& operator=(const StartupProbe&) = delete;

    CVar* variable() const { return variable_; }
    bool sawLog() const { return sawLog_; }

private:
    const char* variableName_;
    CVar* variable_;
    bool sawLog_;
};

extern StartupProbe applicationProbe;
extern StartupProbe frameworkProbe;
