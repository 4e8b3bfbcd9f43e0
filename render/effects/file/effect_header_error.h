#pragma once

#include "core/log_stream.h"

#include <string>

// Writes the line of a malformed or oversized effect header; always false, for the caller to return.
// A broken GlobalPins block writes its own line with "fx" in lower case (Effect::readPins): tools
// that read the log match each spelling as it is, so the two stay different.
inline bool headerError(const std::string& fileName)
{
    QEL::logLine("ERROR", "Wrong Fx header format in file:", fileName);
    return false;
}
