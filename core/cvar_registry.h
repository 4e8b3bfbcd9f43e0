#pragma once

// The process-wide registry of console variables. It is created by the first registration, so static
// objects of any translation unit may register in any order; it keeps every record until exit, and a
// record never moves. Lookups are by name, byte for byte, over the records kept in name order.

#include "core/cvar.h"

#include <cstdint>

// The registry holds at most this many variables.
inline constexpr int cvarCapacity = 1024;

// Registers a variable and parses `defaultText` into its current value (the text is not kept). `name`
// and `description` are kept as pointers and must live as long as the process. A second registration
// of a name makes a second record, which lookups find first. Returns null once the registry is full.
CVar* cvarRegister(const char* name, int type, const char* defaultText, std::uint32_t flags, const char* description);

// cvarRegister, then the range from the texts (up to four floats each; a missing one leaves that bound
// open), and the flag CVarRanged.
CVar* cvarRegisterRanged(const char* name, int type, const char* defaultText, std::uint32_t flags,
                         const char* description, const char* minimumText, const char* maximumText);

// The variable of exactly that name (the latest registration of it), or null.
CVar* cvarFind(const char* name);
// The first variable in name order whose name begins with `prefix`, or null.
CVar* cvarFindPrefix(const char* prefix);
int cvarCount();
// The i-th variable in name order, for 0 <= i < cvarCount().
CVar* cvarAt(int i);
// strcmp order of the names, bytes compared as unsigned.
bool cvarNameLess(const CVar* a, const CVar* b);
