#pragma once

// The failures a test armed on a stand-in's calls: a number of calls still succeed, then a number
// of them fail. Each stand-in keeps one plan per thread, so that calls of other threads are untouched.

namespace platform_test {

class FailurePlan {
public:
    void arm(long successes, long failures)
    {
        successesLeft = successes;
        failuresLeft = failures;
        failedCalls = 0;
    }

    // Gives no further failures; the count of those given stays.
    void disarm()
    {
        successesLeft = 0;
        failuresLeft = 0;
    }

    // Whether the current call is to fail.
    bool nextCallFails()
    {
        if (failuresLeft == 0)
            return false;
        if (successesLeft > 0) {
            --successesLeft;
            return false;
        }
        --failuresLeft;
        ++failedCalls;
        return true;
    }

    long failed() const { return failedCalls; }

private:
    long successesLeft = 0;
    long failuresLeft = 0;
    long failedCalls = 0;
};

} // namespace platform_test
