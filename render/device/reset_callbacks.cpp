// The reset callbacks: a fixed pool of nodes, a free stack and a circular list closed by a sentinel.

#include "render/device/render_device.h"

#include "core/log_stream.h"
#include "render/device/reset_callbacks.h"

namespace Render {

struct ResetCallbackNode {
    ResetCallback callback = nullptr;
    ResetCallbackNode* next = nullptr;
    ResetCallbackNode* previous = nullptr;
};

namespace {

// Keeps the registered functions in a ring threaded through its own node array, so registering
// allocates nothing. The links and the free stack point into the object itself, so it must not be
// copied or moved.
class ResetCallbackList {
public:
    static constexpr int capacity = 64;

    ResetCallbackList()
    {
        // Node 0 is taken first.
        for (int i = 0; i < capacity; ++i)
            freeStack[i] = &nodes[capacity - 1 - i];
        freeCount = capacity;
        // An empty ring is the sentinel pointing at itself, which lets add and remove link nodes
        // without testing for an empty list or an end.
        sentinel.next = sentinel.previous = &sentinel;
    }

    ResetCallbackNode* find(ResetCallback callback)
    {
        for (ResetCallbackNode* node = sentinel.next; node != &sentinel; node = node->next) {
            if (node->callback == callback)
                return node;
        }
        return nullptr;
    }

    // A function already present keeps its node and its place in the order.
    ResetCallbackNode* add(ResetCallback callback)
    {
        if (ResetCallbackNode* existing = find(callback))
            return existing;
        if (freeCount == 0) {
            QEL::logLine("ERROR", "Too many reset callbacks");
            return nullptr;
        }
        ResetCallbackNode* node = freeStack[--freeCount];
        node->callback = callback;
        // Linking just before the sentinel puts the node last, which keeps registration order.
        node->previous = sentinel.previous;
        node->next = &sentinel;
        sentinel.previous->next = node;
        sentinel.previous = node;
        return node;
    }

    void remove(ResetCallback callback)
    {
        ResetCallbackNode* node = find(callback);
        if (node == nullptr)
            return;
        // The neighbours are joined before the node is cleared, since clearing wipes the links
        // this reads.
        node->previous->next = node->next;
        node->next->previous = node->previous;
        *node = {};
        freeStack[freeCount++] = node;
    }

    // A callback added during the run is still reached in the same pass, unless the last one in
    // the ring adds it.
    void runAll()
    {
        for (ResetCallbackNode* node = sentinel.next; node != &sentinel;) {
            // The callback may remove itself.
            ResetCallbackNode* next = node->next;
            node->callback();
            node = next;
        }
    }

private:
    ResetCallbackNode nodes[capacity];
    ResetCallbackNode* freeStack[capacity];
    int freeCount = 0;
    ResetCallbackNode sentinel;
};

ResetCallbackList& callbacks()
{
    // Built on first use, so registration works even during static initialisation.
    static ResetCallbackList list;
    return list;
}

} // namespace

ResetCallbackNode* addResetCallback(ResetCallback callback)
{
    return callbacks().add(callback);
}

void removeResetCallback(ResetCallback callback)
{
    callbacks().remove(callback);
}

void runResetCallbacks()
{
    callbacks().runAll();
}

} // namespace Render
