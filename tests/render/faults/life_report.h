#pragma once

// What one run of the fault driver (render_fault_life) left behind: how it ended, the lines it wrote
// for each step of the life, its log, and the files of its game folder.

#include "tests/render/faults/child_process.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace render_faults {

struct LifeStep {
    std::string name;
    bool succeeded = false;
    // The planned failure had happened by the end of the step.
    bool faulted = false;
};

struct LifeFrame {
    unsigned draws = 0;
    unsigned drawnPrimitives = 0;
    unsigned queuedPrimitives = 0;
    bool presented = false;
    // The planned failure had happened before the frame began.
    bool afterFault = false;
};

struct LifeReport {
    std::vector<LifeStep> steps; // frames included, by the name "frame"
    std::vector<LifeFrame> frames;
    std::vector<std::string> boxes;
    bool finished = false; // the counts line was written
    long allocations = 0;
    long d3d9Calls = 0;
    long d3dxCalls = 0;
    std::string failedCall;

    bool faulted() const { return !steps.empty() && steps.back().faulted; }
};

// The driver's standard output, line by line.
LifeReport parseLifeReport(const std::string& output);

struct LifeRun {
    ChildEnd end;
    LifeReport report;
    std::string errorOutput;
    std::string log;
    std::string shaderCache;
    // The game folder's files, relative to it.
    std::set<std::filesystem::path> files;
};

// The log's lines whose level (third field) is one of those given.
std::vector<std::string> logLinesOfLevel(const std::string& log, std::initializer_list<const char*> levels);

} // namespace render_faults
