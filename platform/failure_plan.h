#pragma once

// The failures a test armed on a stand-in's calls: a number of calls still succeed, then a number
// of them fail. A FailurePlan belongs to one thread, so that calls of other threads are untouched;
// a SharedFailurePlan counts and fails the calls of every thread in one sequence.

#include "platform/win32/win_types.h"

#include <atomic>
#include <mutex>

namespace platform_test {

class FailurePlan {
public:
    // Counts calls from here; arm(0, 0) only counts them.
    void arm(long successes, long failures)
    {
        watching = true;
        successesLeft = successes;
        failuresLeft = failures;
        failedCalls = 0;
        seenCalls = 0;
    }

    // Counts no further calls and gives no further failures; the counts so far stay.
    void disarm()
    {
        watching = false;
        successesLeft = 0;
        failuresLeft = 0;
    }

    // Whether the current call is to fail.
    bool nextCallFails()
    {
        if (!watching)
            return false;
        ++seenCalls;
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
    // Calls made between arm and disarm.
    long calls() const { return seenCalls; }

private:
    bool watching = false;
    long successesLeft = 0;
    long failuresLeft = 0;
    long failedCalls = 0;
    long seenCalls = 0;
};

// A plan of the whole process. Calls of a stand-in that can fail say which kind they are; a failing
// call gives the plan's code and the kind of the last one failed is kept. While the plan is
// disarmed a call costs one relaxed load and a branch: the counting under the lock is out of line,
// so that the stand-ins' hottest calls (buffer locks) keep no frame or saved registers for it.
class SharedFailurePlan {
public:
    void arm(long successes, long failures, HRESULT failureCode)
    {
        const std::lock_guard lock(mutex);
        plan.arm(successes, failures);
        code = failureCode;
        failedKind = -1;
        watching.store(true, std::memory_order_relaxed);
    }

    void disarm()
    {
        const std::lock_guard lock(mutex);
        plan.disarm();
        watching.store(false, std::memory_order_relaxed);
    }

    // The code this call of the given kind is to fail with, or S_OK.
    HRESULT nextCallFailure(int kind) { return watching.load(std::memory_order_relaxed) ? countCall(kind) : S_OK; }

    long calls() const
    {
        const std::lock_guard lock(mutex);
        return plan.calls();
    }

    long failed() const
    {
        const std::lock_guard lock(mutex);
        return plan.failed();
    }

    // The kind of the last call that failed since arm, `none` when none did.
    template <class Kind>
    Kind lastFailed(Kind none) const
    {
        const std::lock_guard lock(mutex);
        return failedKind < 0 ? none : static_cast<Kind>(failedKind);
    }

private:
    // Counts the call under the lock: the plan's code when it is to fail, else S_OK.
    [[gnu::cold, gnu::noinline]] HRESULT countCall(int kind)
    {
        const std::lock_guard lock(mutex);
        if (!plan.nextCallFails())
            return S_OK;
        failedKind = kind;
        return code;
    }

    std::atomic<bool> watching{false};
    mutable std::mutex mutex;
    FailurePlan plan;
    HRESULT code = S_OK;
    int failedKind = -1;
};

} // namespace platform_test
