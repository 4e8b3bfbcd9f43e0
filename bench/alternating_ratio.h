#pragma once

// A benchmark that times its work and a baseline alternately in every iteration, in the same
// process, and reports both times and their ratio against the ratio allowed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace bench {

template <class Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counters "<measuredName>_ms", "<baselineName>_ms" (per iteration) and "ratio" of the two
// totals, and a label saying whether the ratio stays within the one allowed.
inline void reportRatio(benchmark::State& state, double measuredTime, double baselineTime, double allowed,
                        const std::string& measuredName, const std::string& baselineName)
{
    const double iterations = static_cast<double>(state.iterations());
    state.counters[measuredName + "_ms"] = 1000 * measuredTime / iterations;
    state.counters[baselineName + "_ms"] = 1000 * baselineTime / iterations;
    state.counters["ratio"] = measuredTime / baselineTime;
    char label[64];
    std::snprintf(label, sizeof label, "%s the allowed ratio %g",
                  measuredTime > allowed * baselineTime ? "OVER" : "within", allowed);
    state.SetLabel(label);
}

// Times the measured work and the baseline alternately in each iteration; reportRatio's
// counters and label.
template <class Measured, class Baseline>
void compareAlternately(benchmark::State& state, Measured measured, Baseline baseline, double allowed,
                        const std::string& measuredName, const std::string& baselineName)
{
    double measuredTime = 0;
    double baselineTime = 0;
    for (auto _ : state) {
        measuredTime += secondsOf(measured);
        baselineTime += secondsOf(baseline);
    }
    reportRatio(state, measuredTime, baselineTime, allowed, measuredName, baselineName);
}

} // namespace bench
