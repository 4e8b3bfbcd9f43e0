#pragma once

#include <cstdint>

// Count block of a SharedPtr. It lives on the run-time library's heap, not on the
// allocator library's, and outlives the object while `weak` is non-zero.
struct SharedCount {
    std::int32_t use;
    std::int32_t weak;
};

namespace shared_ptr_detail {
// A fresh block {1, 0}, or null when the heap has none.
SharedCount* newCount();
void freeCount(SharedCount* count);
} // namespace shared_ptr_detail

// Reference-counted holder of an object allocated with the global new. A raw
// pointer is adopted once; every further holder is a copy. Counts are plain
// integers: holders of one object belong to one thread.
template <class T>
class SharedPtr {
public:
    SharedPtr() = default;

    explicit SharedPtr(T* p) : object(p)
    {
        if (!p)
            return;
        count = shared_ptr_detail::newCount();
        if (!count) {
            // Without a count block nobody could own the object: give it back at once.
            delete p;
            object = nullptr;
        }
    }

    SharedPtr(const SharedPtr& other) : object(other.object), count(other.count)
    {
        if (count)
            ++count->use;
    }

    // A holder of a base class sharing the same object and count block.
    template <class U>
    SharedPtr(const SharedPtr<U>& other) : object(other.get()), count(other.countBlock())
    {
        if (count)
            ++count->use;
    }

    // A holder sharing the object and count block of a holder of a base class, whose object the
    // caller knows to be a T.
    template <class U>
    static SharedPtr downcastFrom(const SharedPtr<U>& other)
    {
        SharedPtr result;
        result.object = static_cast<T*>(other.get());
        result.count = other.countBlock();
        if (result.count)
            ++result.count->use;
        return result;
    }

    SharedPtr& operator=(const SharedPtr& other)
    {
        if (object == other.object)
            return *this;
        // Take the new reference first: the holder copied from may live inside
        // the old object and die with it.
        if (other.count)
            ++other.count->use;
        T* oldObject = object;
        SharedCount* oldCount = count;
        object = other.object;
        count = other.count;
        release(oldObject, oldCount);
        return *this;
    }

    ~SharedPtr() { release(object, count); }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

    // The shared count block (null for an empty holder).
    SharedCount* countBlock() const { return count; }
    std::int32_t useCount() const { return count ? count->use : 0; }

    template <class U>
    bool operator==(const SharedPtr<U>& other) const { return object == other.get(); }

private:
    static void release(T* obj, SharedCount* cnt)
    {
        if (!cnt)
            return;
        if (--cnt->use != 0)
            return;
        delete obj;
        if (cnt->weak == 0)
            shared_ptr_detail::freeCount(cnt);
    }

    T* object = nullptr;
    SharedCount* count = nullptr;
};

// Adopts a freshly created object; the same rule as the constructor.
template <class T>
SharedPtr<T> makeSharedPtr(T* p)
{
    return SharedPtr<T>(p);
}
