/*
 * Chooses the source of the adapters: a description file if the environment names one, otherwise
 * the display.
 */
#include "platform/d3d9/adapters/runtime_source.h"

#include "platform/d3d9/adapters/display_adapters.h"
#include "platform/d3d9/description_parser.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace d3d9rt {

std::optional<RuntimeDescription> loadRuntimeDescription()
{
    const char* path = std::getenv(adapterDescriptionVariable);
    // A variable that is set but empty counts as unset. A named file that fails to load does not
    // fall back to the display.
    if (path == nullptr || *path == '\0') {
        RuntimeDescription runtime;
        runtime.adapters = displayAdapters();
        return runtime;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Tests the file stream, so a path that cannot be opened ends here, while an empty file
    // reaches the parser as empty text.
    if (!file) {
        std::fprintf(stderr, "Direct3D 9: cannot read the adapter description %s\n", path);
        return std::nullopt;
    }
    std::string error;
    std::optional<RuntimeDescription> runtime = parseAdapterDescription(text.str(), error);
    if (!runtime)
        std::fprintf(stderr, "Direct3D 9: adapter description %s: %s\n", path, error.c_str());
    return runtime;
}

} // namespace d3d9rt
