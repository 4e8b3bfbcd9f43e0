#pragma once

// Profile records of the render queue's scopes, each created on first use and kept for the process:
//     ProfileScope scope(profileRecord<"render flush">());

#include "core/profiler.h"

#include <algorithm>
#include <cstddef>

namespace RenderQueue {

// A record name usable as a template argument.
template <std::size_t N>
struct RecordName {
    constexpr RecordName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

template <RecordName name>
ProfileRecord* profileRecord()
{
    static ProfileRecord* const record = Profiler::createRecord(name.text);
    return record;
}

} // namespace RenderQueue
