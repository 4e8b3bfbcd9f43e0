#pragma once

// Reference counting of the runtime's objects: created with one reference, destroyed when the
// last one is released.

#include "platform/win32/win_types.h"

#include <atomic>

namespace d3d9rt {

template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }

    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    std::atomic<ULONG> references_{1};
};

} // namespace d3d9rt
