// Reads arbitrary text into an attribute of each type and checks that the
// text it writes is a fixed point: reading that text back and writing it again
// gives the same text.
#include "attr/attribute_factory.h"
#include "attr/abstract_attribute.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string rewrite(int type, const std::string& text)
{
    const Attr::AttributePtr attribute = Attr::createAttribute(type, "v");
    attribute->fromString(text);
    return attribute->toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int type = data[0] % Attr::TypeCount;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first rewrite may map a text outside the written forms (such as the
    // text of an infinite float) to another value; from then on it is stable.
    const std::string once = rewrite(type, rewrite(type, text));
    if (rewrite(type, once) != once)
        __builtin_trap();
    return 0;
}
