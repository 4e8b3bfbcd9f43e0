#include "attr/value_text.h"

#include "core/base64.h"
#include "core/qel_data_chunk.h"

#include <cstdint>
#include <vector>

namespace Attr {

namespace {

// base64 of the bytes without line breaks. The buffer of twice the byte count
// plus 10 always holds the text and its terminating zero.
void encode(const std::uint8_t* bytes, std::uint32_t length, std::string& out)
{
    std::vector<char> text(2 * static_cast<std::size_t>(length) + 10, '\0');
    QEL::base64Encode(bytes, length, text.data(), static_cast<std::uint32_t>(text.size()), false);
    out.assign(text.data());
}

} // namespace

void formatValue(const SharedPtr<QEL::DataChunk>& value, std::string& out)
{
    if (!value) {
        out.clear();
        return;
    }
    encode(value->data, value->size, out);
}

void parseValue(const std::string& text, SharedPtr<QEL::DataChunk>& out)
{
    // base64 never decodes to more bytes than it has characters.
    std::vector<std::uint8_t> bytes(text.size());
    std::uint32_t length = 0;
    if (QEL::base64Decode(text.c_str(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), &length) != 0)
        length = 0; // the decoder gives no length on failure: the value becomes empty
    out = makeSharedPtr(new QEL::DataChunk(bytes.data(), length, true));
}

void formatValue(const std::u16string& value, std::string& out)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * value.size());
    for (const char16_t unit : value) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out);
}

void parseValue(const std::string& text, std::u16string& out)
{
    // Room for one more unit than the decoder may fill, so a zero unit always
    // ends the text; what a failed decode wrote before failing stays.
    std::vector<std::uint8_t> bytes(2 * (text.size() + 1), 0);
    QEL::base64Decode(text.c_str(), bytes.data(), static_cast<std::uint32_t>(2 * text.size()), nullptr);
    out.clear();
    for (std::size_t i = 0; bytes[i] != 0 || bytes[i + 1] != 0; i += 2)
        out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
}

} // namespace Attr
