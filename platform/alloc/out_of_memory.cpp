#include "platform/alloc/out_of_memory.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace velmet {

namespace {

std::atomic<OutOfMemoryReporter> installedReporter{nullptr};

// Set on the thread that is ending the process, so that a reporter running out of memory in turn
// ends it at once instead of reporting again.
thread_local bool endingOnThisThread = false;

void writeToStandardError(std::string_view text) noexcept
{
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

void setOutOfMemoryReporter(OutOfMemoryReporter reporter) noexcept
{
    installedReporter.store(reporter);
}

void endForLackOfMemory(std::size_t size) noexcept
{
    if (endingOnThisThread)
        std::_Exit(outOfMemoryExitCode);
    endingOnThisThread = true;
    static std::atomic_flag ending;
    if (ending.test_and_set()) {
        // Another thread is ending the process; it must not be cut short in its report.
        for (;;)
            ::pause();
    }

    // Built on the stack: there is no memory to be had.
    char text[96];
    const int length = std::snprintf(text, sizeof text, "Out of memory: could not allocate %zu bytes\n", size);
    const std::string_view line(text, static_cast<std::size_t>(length));
    writeToStandardError(line);
    if (const OutOfMemoryReporter reporter = installedReporter.load())
        reporter(line.substr(0, line.size() - 1)); // the message without its line feed
    std::_Exit(outOfMemoryExitCode);
}

} // namespace velmet
