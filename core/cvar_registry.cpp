/*
 * Stores variables in a fixed pool in registration order, next to an array of pointers sorted by
 * name. A registration fills the next pool slot and inserts its pointer at the sorted position;
 * only pointers shift, so addresses handed out earlier stay valid. Lookups run a binary search
 * over the pointers. They reach the registry through CVarRegistry::current, so a query before the
 * first registration finds nothing and does not create it.
 */
#include "core/cvar_registry.h"

#include "core/number_conversion.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstring>

namespace {

struct CVarRegistry {
    CVarRegistry() = default;
    CVarRegistry(const CVarRegistry&) = delete;
    CVarRegistry& operator=(const CVarRegistry&) = delete;
    // Clearing the pointer makes lookups that run later during exit return null or 0 instead of
    // reading destroyed records.
    ~CVarRegistry() { current = nullptr; }

    // Null until the first registration, and again after exit has destroyed the registry.
    static constinit CVarRegistry* current;

    std::array<CVar, cvarCapacity> pool;
    // Only the first count entries are set, and they are kept in strcmp order, which the binary
    // searches depend on.
    std::array<CVar*, cvarCapacity> byName{};
    int count = 0;

    CVar** begin() { return byName.data(); }
    CVar** end() { return byName.data() + count; }
};

constinit CVarRegistry* CVarRegistry::current = nullptr;

// Created by the first registration; as a function-local static it is destroyed at exit after every
// global whose construction registered a variable.
CVarRegistry& registry()
{
    static CVarRegistry instance;
    CVarRegistry::current = &instance;
    return instance;
}

bool nameLess(const CVar* variable, const char* name)
{
    return std::strcmp(variable->name, name) < 0;
}

// The first variable in name order whose name is not less than `name`, or null.
CVar* lowerBound(const char* name)
{
    CVarRegistry* known = CVarRegistry::current;
    if (known == nullptr)
        return nullptr;
    // Searching "b" among "a_x", "b_x" and "c_x" lands on "b_x", which is what lets cvarFindPrefix
    // share this search.
    CVar** found = std::lower_bound(known->begin(), known->end(), name, nameLess);
    return found == known->end() ? nullptr : *found;
}

void setRangeFromTexts(CVar& variable, const char* minimumText, const char* maximumText)
{
    // Both bounds start fully open and parsing replaces just the fields it reads, so a minimum of
    // "0" limits the first component and leaves the other three at -FLT_MAX.
    float minimum[4] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    float maximum[4] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    if (minimumText != nullptr)
        core::parseFloats(minimumText, minimum, 4);
    if (maximumText != nullptr)
        core::parseFloats(maximumText, maximum, 4);
    variable.setRange(minimum, maximum);
}

} // namespace

bool cvarNameLess(const CVar* a, const CVar* b)
{
    return std::strcmp(a->name, b->name) < 0;
}

CVar* cvarRegister(const char* name, int type, const char* defaultText, std::uint32_t flags, const char* description)
{
    CVarRegistry& known = registry();
    if (known.count == cvarCapacity)
        return nullptr;
    // A lower bound puts a repeated name in front of its older records, so cvarFind meets the
    // newest one first.
    CVar** insertAt = std::lower_bound(known.begin(), known.end(), name, nameLess);

    CVar& variable = known.pool[static_cast<std::size_t>(known.count)];
    variable.description = description;
    variable.name = name;
    variable.type = type;
    variable.flags = flags;
    // The callback is cleared before the default is parsed, because setFromString notifies. The
    // type must be in place by then too, since it selects the parser.
    variable.callback = nullptr;
    variable.simpleCallback.fn = nullptr;
    variable.loadState = 0;
    variable.setFromString(defaultText, false);
    setRangeFromTexts(variable, nullptr, nullptr);

    // Copying from the back keeps the overlapping move correct: with three entries and an
    // insertion at index 1, entry 2 moves to 3, then 1 to 2. The capacity check above guarantees
    // the spare slot.
    std::copy_backward(insertAt, known.end(), known.end() + 1);
    *insertAt = &variable;
    ++known.count;
    return &variable;
}

CVar* cvarRegisterRanged(const char* name, int type, const char* defaultText, std::uint32_t flags,
                         const char* description, const char* minimumText, const char* maximumText)
{
    CVar* variable = cvarRegister(name, type, defaultText, flags, description);
    if (variable != nullptr) {
        // Replaces the open range that cvarRegister has just set; the default value is not
        // compared with it.
        setRangeFromTexts(*variable, minimumText, maximumText);
        variable->flags |= CVarRanged;
    }
    return variable;
}

CVar* cvarFind(const char* name)
{
    CVar* found = lowerBound(name);
    // The lower bound may be a different name: looking for "fov" when only "fov_max" exists lands
    // on "fov_max", which this comparison rejects.
    return found != nullptr && std::strcmp(found->name, name) == 0 ? found : nullptr;
}

CVar* cvarFindPrefix(const char* prefix)
{
    CVar* found = lowerBound(prefix);
    // Names sharing a prefix sort together, directly from the prefix's own position on, so testing
    // the first candidate is enough. An empty prefix matches the first variable.
    return found != nullptr && std::strncmp(found->name, prefix, std::strlen(prefix)) == 0 ? found : nullptr;
}

int cvarCount()
{
    return CVarRegistry::current == nullptr ? 0 : CVarRegistry::current->count;
}

CVar* cvarAt(int i)
{
    // Needs an existing registry; a loop bounded by cvarCount() ensures that, as the count is 0
    // without one.
    return CVarRegistry::current->byName[static_cast<std::size_t>(i)];
}
