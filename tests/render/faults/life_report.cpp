/*
 * Reads text back into values a test can check: the driver's output becomes a LifeReport, and a
 * tab-separated log is cut down to the lines of the wanted levels. Both functions go through their
 * text once and keep the order of its lines. The first word of an output line picks how the rest
 * is read, and a word without a branch of its own is taken as the name of a step.
 */
#include "tests/render/faults/life_report.h"

#include <algorithm>
#include <sstream>

namespace render_faults {

LifeReport parseLifeReport(const std::string& output)
{
    LifeReport report;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "box") {
            report.boxes.push_back(line.substr(name.size() + 1));
        } else if (name == "fault") {
            fields >> report.failedCall;
        } else if (name == "counts") {
            fields >> report.allocations >> report.d3d9Calls >> report.d3dxCalls;
            // Stays false when the line breaks off before its third number.
            report.finished = !fields.fail();
        } else if (name == "frame") {
            LifeFrame frame;
            int presented = 0;
            int faulted = 0;
            fields >> frame.draws >> frame.drawnPrimitives >> frame.queuedPrimitives >> presented >> faulted;
            frame.presented = presented != 0;
            // Asked before this frame's own step is added, so a fault that first happens within
            // the frame does not count as earlier.
            frame.afterFault = report.faulted();
            report.frames.push_back(frame);
            report.steps.push_back({name, frame.presented, faulted != 0});
        } else {
            int succeeded = 0;
            int faulted = 0;
            fields >> succeeded >> faulted;
            report.steps.push_back({name, succeeded != 0, faulted != 0});
        }
    }
    return report;
}

std::vector<std::string> logLinesOfLevel(const std::string& log, std::initializer_list<const char*> levels)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string number, time, level;
        std::getline(fields, number, '\t');
        std::getline(fields, time, '\t');
        std::getline(fields, level, '\t');
        if (std::any_of(levels.begin(), levels.end(), [&](const char* wanted) { return level == wanted; }))
            found.push_back(line);
    }
    return found;
}

} // namespace render_faults
