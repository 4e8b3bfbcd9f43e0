#pragma once

// A log for one test: no viewer serves the pipe, and the lines go to a file in a temporary folder,
// from which the test reads them back.

#include "core/log_stream.h"
#include "tests/platform/win32/scoped_environment.h"
#include "tests/platform/win32/temp_folder.h"

#include <sstream>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() { QEL::LogStream::init(folder_.host("capture.log"), false); }

    // The whole lines, line feeds removed.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream text(folder_.read("capture.log"));
        for (std::string line; std::getline(text, line);)
            result.push_back(line);
        return result;
    }

    // What each line says after its number, time and level.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> result;
        for (const std::string& line : lines()) {
            std::size_t start = 0;
            for (int field = 0; field < 3 && start != std::string::npos; ++field)
                start = line.find('\t', start) + 1;
            result.push_back(line.substr(start));
        }
        return result;
    }

private:
    TempFolder folder_;
    ScopedEnvironment runtimeFolder_{"XDG_RUNTIME_DIR", folder_.host()};
    QEL::LogStream::Registrar log_;
};
