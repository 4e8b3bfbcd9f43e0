#pragma once

// The framework's device made from an adapter description file, with every stage of the renderer
// set up as the renderer sets it up for a new device. The destructor takes the stages down as the
// renderer does before a device goes, then releases the device, unless `shutdown` did. Shared by
// the queue's tests and its benchmark.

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
    // Takes the stages down and releases the device; the device's reference count left.
    ULONG shutdown();

private:
    bool ready_ = false;
};

} // namespace queue_testing
