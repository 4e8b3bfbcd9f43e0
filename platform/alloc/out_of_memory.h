#pragma once

// What the program does when an allocation it cannot do without fails. The global operator new and
// operator new[] never hand out null: they end the process here. The end writes one line naming the
// size to standard error and hands the same text to the reporter the log installed, then ends the
// process with its own exit code, running no destructor and no exit handler: after a failed
// allocation nothing else may run that could write through the null pointer.
//
// Callers that can go on without the memory ask for it with Mem_Alloc or a `new (std::nothrow)`
// expression, both of which still give null.

#include <cstddef>
#include <string_view>

namespace velmet {

// The exit code of a process ended for lack of memory (the number of ENOMEM): distinct from the
// sanitizers' 1 and from the codes of signals.
inline constexpr int outOfMemoryExitCode = 12;

// Writes the message, one line without its line feed, where the user will look for it. It runs with
// memory exhausted: it must not allocate.
using OutOfMemoryReporter = void (*)(std::string_view message) noexcept;

// Installs the reporter; null removes it.
void setOutOfMemoryReporter(OutOfMemoryReporter reporter) noexcept;

// Writes "Out of memory: could not allocate <size> bytes" to standard error and to the reporter,
// then ends the process with outOfMemoryExitCode.
[[noreturn]] void endForLackOfMemory(std::size_t size) noexcept;

} // namespace velmet
