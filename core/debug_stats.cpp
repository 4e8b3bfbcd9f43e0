/*
 * Collects short lines of text for on-screen statistics and routes them by the group that is
 * current. A GroupScope sets that group, pageOf finds the page showing it, and the addLine
 * overloads format through appendLine into that page. All of it lives in one static object, where
 * the current page is a cached lookup that has to be refreshed whenever the current group or the
 * page table changes. Readers walk a page with lineCount and line, and clearLines starts the next
 * round.
 */
#include "core/debug_stats.h"

#include "platform/win32/crt_printf.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr int noGroup = -1;
constexpr int noPage = -1;

struct Page {
    char16_t lines[DebugStats::maxLinesPerPage][DebugStats::lineLength];
    // Lines in use. Text at or beyond this index is left over from earlier rounds and must not be
    // read.
    std::uint32_t count;
};

struct StatsState {
    const char* groups[DebugStats::maxGroups];
    int groupCount = 0;
    // Differs from every page slot at start, and pageOf turns away negative groups anyway, so no
    // line is kept until a shown group becomes current.
    int currentGroup = -2;
    int pageGroup[DebugStats::pageCount] = {noGroup, noGroup, noGroup};
    int currentPage = noPage;
    Page pages[DebugStats::pageCount];
};

// Constant-initialised, so that static initializers of other files may use it.
StatsState state;

// A group that was not found (negative) is shown on no page.
int pageOf(int group)
{
    // An empty page slot also holds -1, so without this test a search for a missing group would
    // find the first empty page.
    if (group < 0)
        return noPage;
    // The first match wins: with slots {5, 7, 5}, group 5 maps to page 0, group 7 to page 1 and
    // group 9 to no page.
    const int* found = std::find(state.pageGroup, state.pageGroup + DebugStats::pageCount, group);
    return found != state.pageGroup + DebugStats::pageCount ? static_cast<int>(found - state.pageGroup) : noPage;
}

// Formats one stat line and appends it to the current page, cut to the line length.
void appendLine(const char16_t* format, ...)
{
    if (state.currentPage == noPage)
        return;
    Page& page = state.pages[state.currentPage];
    if (page.count >= DebugStats::maxLinesPerPage)
        return;
    // Room for a long label or text; the line keeps its first 63 characters.
    char16_t text[DebugStats::lineLength * 4];
    va_list args;
    va_start(args, format);
    vswprintf_s(text, std::size(text), format, args);
    va_end(args);
    char16_t* line = page.lines[page.count++];
    // A text of 100 characters gives length 63, which leaves index 63 for the terminator.
    const std::size_t length =
        std::min<std::size_t>(std::char_traits<char16_t>::length(text), DebugStats::lineLength - 1);
    std::copy_n(text, length, line);
    line[length] = u'\0';
}

} // namespace

namespace DebugStats {

int findGroup(const char* name)
{
    // The search stops at the registered entries, because the slots after them are null and strcmp
    // needs a real string.
    const char* const* end = state.groups + state.groupCount;
    const char* const* found = std::find_if(static_cast<const char* const*>(state.groups), end,
                                            [name](const char* group) { return std::strcmp(group, name) == 0; });
    return found != end ? static_cast<int>(found - state.groups) : noGroup;
}

int registerGroup(const char* name)
{
    const int known = findGroup(name);
    // When the table is full and the name is new, known is still -1, so one return serves both
    // cases.
    if (known != noGroup || state.groupCount == maxGroups)
        return known;
    state.groups[state.groupCount] = name;
    return state.groupCount++;
}

void setPageGroup(int page, int group)
{
    if (page >= 0 && page < pageCount)
        state.pageGroup[page] = group;
    // The current group may just have gained or lost its page, so the cached page is looked up
    // again.
    state.currentPage = pageOf(state.currentGroup);
}

int currentPage()
{
    return state.currentPage;
}

// The old group is read before the body overwrites it. Scopes nest, and must end in reverse order
// for the right group to come back.
GroupScope::GroupScope(int group) : savedGroup(state.currentGroup)
{
    state.currentGroup = group;
    state.currentPage = pageOf(group);
}

GroupScope::~GroupScope()
{
    state.currentGroup = savedGroup;
    // The page is looked up again instead of being saved, since setPageGroup may have run inside
    // the scope.
    state.currentPage = pageOf(savedGroup);
}

void addLine(const char* label, int value)
{
    appendLine(u"%-20S\t%-d", label, value);
}

void addLine(const char* label, float value)
{
    appendLine(u"%-20S\t%-.3f", label, static_cast<double>(value));
}

void addLine(const char* label, const float (&values)[3])
{
    appendLine(u"%-20S\t%-.3f\t%-.3f\t%-.3f", label, static_cast<double>(values[0]), static_cast<double>(values[1]),
               static_cast<double>(values[2]));
}

void addLine(const char* label, const float (&values)[4])
{
    appendLine(u"%-20S\t%-.3f\t%-.3f\t%-.3f\t%-.3f", label, static_cast<double>(values[0]),
               static_cast<double>(values[1]), static_cast<double>(values[2]), static_cast<double>(values[3]));
}

void addLine(const char* label, const char16_t* text)
{
    // In a wide format of this Microsoft style, %S takes the narrow label and %s the wide text, so
    // the two cannot be swapped. The 20 is a minimum width: a longer label is not cut by it.
    appendLine(u"%-20S\t%s", label, text);
}

void clearLines()
{
    for (Page& page : state.pages)
        page.count = 0;
}

std::uint32_t lineCount(int page)
{
    return page >= 0 && page < pageCount ? state.pages[page].count : 0;
}

const char16_t* line(int page, std::uint32_t index)
{
    // An invalid page has a lineCount of 0, which no unsigned index is below, so pages is not
    // indexed with it.
    return index < lineCount(page) ? state.pages[page].lines[index] : nullptr;
}

} // namespace DebugStats
