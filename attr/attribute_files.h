#pragma once

#include "attr/abstract_attribute.h"

#include <string>

namespace Attr {

// The tree stored in an attribute file, or null. A path beginning "res://"
// names a file of the virtual file system, by bare name or by path. Other
// paths are read from disk, plain or gzip-compressed, trying in turn the path,
// the path with ".gz", and the path with its extension replaced by each entry
// of extList (extensions without dots, separated by blanks, commas, tabs or
// line feeds; the empty text means none); only regular files are read. The
// includes of a load are bounded: see attr/load_chain.h.
// With whyNot, a file that exists but gives no tree says why there (what the
// system or the XML parser reported, with the line); it is left empty when
// no candidate file exists on disk, and when the tree loads. A "res://" load
// that gives no tree always says why, a file the virtual file system does not
// hold included.
AttributePtr loadAttributes(const char* path, const char* extList, std::string* whyNot = nullptr);
AttributePtr loadAttributes(const std::string& path, const std::string& extList);

// Writes the tree of top under path: with compress, the compact document and
// a zero byte, gzip-compressed; else formatted (CR LF lines) or compact. The
// file is replaced only once the new text is written whole, so a failed save
// leaves the old file as it was. True when the file was written; false
// leaves in errno why not, when a call of the system failed.
bool saveAttributes(const char* path, const AttributePtr& top, bool compress, bool formatted);

} // namespace Attr
