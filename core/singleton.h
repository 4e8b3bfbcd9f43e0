#pragma once

namespace QEL {

// Base of a class with one process-wide instance. The derived class's
// constructor publishes itself with setInstance; destroying any instance
// clears the pointer, so a second construction simply overwrites it.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    virtual ~Singleton() { instance = nullptr; }

    // The live instance, or null while none exists.
    static T* getInstance() { return instance; }

protected:
    Singleton() = default;

    static void setInstance(T* object) { instance = object; }

private:
    inline static T* instance = nullptr;
};

} // namespace QEL
