#pragma once

namespace Attr {

// Whether the elements of a zero-terminated document may nest deeper than
// limit. The XML library parses nested elements recursively, so a document
// nested deeply enough would exhaust the stack; such text is refused before
// it reaches the library. The count never falls short of the real depth:
// every start tag opens a level, closed by its end tag or by "/>"; comments,
// declarations and quoted values are skipped. Text whose structure the count
// cannot be sure of is taken as too deep.
bool nestsDeeperThan(const char* text, int limit);

} // namespace Attr
