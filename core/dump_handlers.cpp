/*
 * Keeps a fixed table of named callbacks and lets dump pick out the matching ones by a linear
 * search.
 */
#include "core/debug_stats.h"

#include "core/file_writer.h"

#include <cstring>
#include <string>

namespace {

struct DumpHandler {
    const char* name;
    DebugStats::DumpFunction fn;
};

// Constant-initialised (empty) before any static initializer registers a handler.
struct DumpTable {
    DumpHandler handlers[DebugStats::maxDumpHandlers];
    int count;
} table;

} // namespace

namespace DebugStats {

void registerDump(const char* name, DumpFunction fn)
{
    if (table.count < maxDumpHandlers)
        table.handlers[table.count++] = DumpHandler{name, fn};
}

void dump(const char* name)
{
    for (int i = 0; i < table.count; ++i) {
        const DumpHandler& handler = table.handlers[i];
        if (std::strcmp(handler.name, name) != 0)
            continue;
        // The writer lives for one pass of the loop, so its file is closed before the next handler
        // runs, and a handler must not keep the pointer.
        core::FileWriter writer((std::string(name) + "Dump.txt").c_str(), false);
        handler.fn(&writer);
    }
}

} // namespace DebugStats
