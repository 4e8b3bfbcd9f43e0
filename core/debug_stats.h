#pragma once

#include <cstdint>

namespace core {
class FileWriter;
}

// Debug statistics: named stat groups, three pages of on-screen stat lines, and dump
// handlers that each write one report file. Names are kept as pointers, not copied:
// callers pass texts that live as long as the process. All state is process-wide and
// unguarded (one thread).
namespace DebugStats {

inline constexpr int maxGroups = 128;
inline constexpr int pageCount = 3;
inline constexpr std::uint32_t maxLinesPerPage = 32;
// Wide characters of a stat line, its terminating zero included.
inline constexpr std::uint32_t lineLength = 64;
inline constexpr int maxDumpHandlers = 64;

// The index of the group of that name, or -1.
int findGroup(const char* name);
// The index of the group of that name, registered when new; -1 once the table is full.
int registerGroup(const char* name);

// Shows a group on page 0, 1 or 2 (-1: none). No page shows any group at start.
void setPageGroup(int page, int group);
// The page of the current group, or -1 when no page shows it.
int currentPage();

// Makes a group current for its lifetime.
class GroupScope {
public:
    explicit GroupScope(int group);
    ~GroupScope();

    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

private:
    int savedGroup;
};

// Each appends one line "label<TAB>value" to the current page, the label left-aligned
// in 20 characters and numbers with 3 decimals. A line is dropped when no page is
// current or the page is full, and cut to 63 characters.
void addLine(const char* label, int value);
void addLine(const char* label, float value);
void addLine(const char* label, const float (&values)[3]);
void addLine(const char* label, const float (&values)[4]);
void addLine(const char* label, const char16_t* text);

// Empties all three pages.
void clearLines();
std::uint32_t lineCount(int page);
// The zero-terminated text of a line, or null outside the page's lines.
const char16_t* line(int page, std::uint32_t index);

using DumpFunction = void (*)(core::FileWriter*);

// Adds a handler; handlers beyond the 64th are not kept.
void registerDump(const char* name, DumpFunction fn);
// Runs every handler of that name, in order of registration, each on a fresh file
// named by the name followed by "Dump.txt".
void dump(const char* name);

} // namespace DebugStats
