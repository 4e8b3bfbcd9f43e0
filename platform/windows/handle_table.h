#pragma once

// Objects of one kind under small-integer handles. A handle's top byte names the table;
// the rest counts up and is never reused, so a stale handle finds nothing.

#include <cstdint>
#include <map>
#include <memory>

namespace winsys {

template <typename Handle>
std::uint32_t handleValue(Handle handle)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

template <typename Handle>
Handle makeHandle(std::uint32_t value)
{
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}

template <typename Object>
class HandleTable {
public:
    explicit HandleTable(std::uint32_t tag) : tag_(tag << 24) {}

    std::uint32_t add(std::unique_ptr<Object> object)
    {
        std::uint32_t handle = tag_ | (++last_ & 0xFFFFFF);
        objects_[handle] = std::move(object);
        return handle;
    }

    Object* find(std::uint32_t handle) const
    {
        auto found = objects_.find(handle);
        return found == objects_.end() ? nullptr : found->second.get();
    }

    std::unique_ptr<Object> remove(std::uint32_t handle)
    {
        auto found = objects_.find(handle);
        if (found == objects_.end())
            return nullptr;
        std::unique_ptr<Object> object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

    void clear() { objects_.clear(); }

private:
    std::uint32_t tag_;
    std::uint32_t last_ = 0;
    std::map<std::uint32_t, std::unique_ptr<Object>> objects_;
};

} // namespace winsys
