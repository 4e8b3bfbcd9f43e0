#pragma once

// Console variables: the engine's named, typed settings. Static objects register them at start-up
// (see cvar_registry.h) and keep the returned record; the current value lies in the record and is
// read from it directly.

#include <cstdint>
#include <string>

struct CVar;

// The number in `CVar::type`, with where the current value lies.
enum CVarType : int {
    CVarString = 0, // stringValue
    CVarBool = 1,   // value.boolean, 0 or 1
    CVarInt = 2,    // value.integer
    CVarFloat = 3,  // value.floats[0]
    CVarFloat3 = 4, // value.floats[0 .. 2]
    CVarFloat4 = 5, // value.floats[0 .. 3]
};

// The 16 bytes of a value, a range bound included (an int bound lies in `integer`).
union CVarValue {
    std::uint8_t boolean;
    std::int32_t integer;
    float floats[4];
};

// Told of every change of the variable it is attached to.
struct CVarCallback {
    virtual void onChange(CVar* changed) = 0;

protected:
    ~CVarCallback() = default;
};

// A callback that calls a plain function.
struct CVarSimpleCallback final : CVarCallback {
    void onChange(CVar* changed) override { fn(changed); }

    void (*fn)(CVar*) = nullptr;
};

// Bit of `CVar::flags` set by cvarRegisterRanged.
inline constexpr std::uint32_t CVarRanged = 0x800;

struct CVar {
    // Parses `text` by type into the current value, or into the second value with `toSecond`, then
    // tells the callback. Fields that do not parse keep their content. A write to the current value
    // turns loadState 2 back into 0, so the current value is what gets written out again.
    void setFromString(const char* text, bool toSecond);
    // Assigns `text` to stringValue whatever the type, then tells the callback.
    void setString(const char* text);
    // Attaches a plain function (null detaches any callback); with `callNow` it is called at once.
    void setSimpleCallback(void (*function)(CVar*), bool callNow);
    // Attaches `cb` (null detaches); with `callNow` it is told at once. A variable has one callback.
    void setCallback(CVarCallback* cb, bool callNow);
    // Stores the range for readers of the record; nothing clamps to it. An int variable keeps the
    // first float of each bound truncated toward zero (saturated to the int range).
    void setRange(const float minimum[4], const float maximum[4]);

    const char* name = nullptr;        // not copied: lives as long as the process
    int type = CVarString;
    const char* description = nullptr; // not copied
    std::uint32_t flags = 0;
    int loadState = 0; // 0 not loaded, 1 loaded once, 2 loaded again (second value: before that load)
    CVarCallback* callback = nullptr;
    CVarSimpleCallback simpleCallback;
    std::string stringValue;
    CVarValue value{};
    std::string secondString;
    CVarValue secondValue{};
    CVarValue minimum{};
    CVarValue maximum{};

private:
    void notifyChange();
};

// The text form of a value of the given type: the text itself for strings, "true" or "false", else
// "%d", "%.4f", "%.3f %.3f %.3f" or "%.3f %.3f %.3f %.3f"; an unknown type gives "". The result lies in
// a buffer shared by all calls and is valid until the next call.
const char* cvarFormatValue(int type, const std::string* text, const void* value);
