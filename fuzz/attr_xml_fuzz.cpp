// Feeds arbitrary text to the attribute document reader and writes back
// whatever tree it gives.
#include "attr/attribute_xml.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Attr::AttributePtr tree = Attr::parseAttributes(text.c_str());
    if (tree) {
        std::ostringstream out;
        Attr::writeAttributes(out, tree);
        // The writer's output must always read back as a tree.
        if (!Attr::parseAttributes(out.str().c_str()))
            __builtin_trap();
    }
    return 0;
}
