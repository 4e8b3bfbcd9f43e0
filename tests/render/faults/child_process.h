#pragma once

// Runs a program as a child process with its output in files, and waits for it within a time limit.

#include <chrono>
#include <string>
#include <vector>

namespace render_faults {

struct ChildEnd {
    bool timedOut = false; // killed at the time limit
    int exitCode = -1;     // when it exited
    int signal = 0;        // when a signal ended it
};

// argv[0] is the program's path. Standard input is empty; standard output and error go to the files.
ChildEnd runChild(const std::vector<std::string>& argv, const std::string& outputFile, const std::string& errorFile,
                  std::chrono::seconds limit);

} // namespace render_faults
