#pragma once

#include "core/log_stream.h"

#include <string>

// Writes the line of a malformed or oversized effect header; always false, for the caller to return.
inline bool headerError(const std::string& fileName)
{
    QEL::logLine("ERROR", "Wrong Fx header format in file:", fileName);
    return false;
}
