/*
 * Changes a process-wide variable in the constructor and puts its earlier state back in the
 * destructor, so nested objects for one name unwind in reverse order.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or removes an environment variable for one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // Copied before the change below, since setenv and unsetenv may invalidate what getenv
        // returned.
        if (const char* old = std::getenv(name))
            saved_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};
