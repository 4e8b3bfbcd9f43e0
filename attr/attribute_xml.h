#pragma once

#include "attr/abstract_attribute.h"
#include "attr/xml_printer.h"

#include <iosfwd>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace Attr {

// Writing: one element per attribute, named by its type, with name= and,
// for every type but "object", value= in the type's text form; an object's
// children follow as child elements in name order.

// Appends the element of the attribute (and of its whole subtree) to parent.
// A null attribute appends nothing.
void writeElement(TiXmlNode* parent, const AttributePtr& attribute);

// A document holding the declaration and a "root" element with the element
// of top.
std::unique_ptr<TiXmlDocument> buildDocument(const AttributePtr& top);

// The text of the document that buildDocument (top) makes, printed straight
// from the attribute tree without building the library's node tree: the same
// bytes, at a fraction of the time and memory.
std::string printDocument(const AttributePtr& top, XmlLayout layout);

// Writes the document of top to out in the compact layout; true when out is
// afterwards neither failed nor bad. out is neither flushed nor closed.
bool writeAttributes(std::ostream& out, const AttributePtr& top);

// Reading.

// The tree of a zero-terminated document: the first "object" element inside
// its first element. Null when the text does not parse or holds no such
// element; whyNot, when given, then says why (the parser's line and message).
AttributePtr parseAttributes(const char* text, std::string* whyNot = nullptr);

// No tree: the reason goes into whyNot when the caller asked for one.
AttributePtr noTree(std::string* whyNot, std::string reason);

// The attribute of one element, or null for an element that is no attribute.
// An "include" element stands for the tree of the file that file= names.
AttributePtr readElement(const TiXmlElement* element);

} // namespace Attr
