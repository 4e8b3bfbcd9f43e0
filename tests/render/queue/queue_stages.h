#pragma once

// The framework's device made from an adapter description file, with the renderer's stages the
// render queue draws through: caps read, vertex and index pools, declaration cache, the queue
// itself, shader flags and parameters, and the effect pool. The destructor releases the effects and
// every stage, then the device, unless `shutdown` did. Shared by the queue's tests and its benchmark.

#include "platform/win32/win_types.h"

#include <string>

namespace queue_testing {

class QueueStages {
public:
    explicit QueueStages(const std::string& adapterFile);
    ~QueueStages();
    QueueStages(const QueueStages&) = delete;
    QueueStages& operator=(const QueueStages&) = delete;

    // False when the device could not be made; nothing else was set up then.
    bool ready() const { return ready_; }
    // Releases the effects, the stages and the device; the device's reference count left.
    ULONG shutdown();

private:
    bool ready_ = false;
};

} // namespace queue_testing
