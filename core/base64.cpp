#include "core/base64.h"

#include <array>

namespace QEL {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint32_t lineLength = 76;

constexpr int notInAlphabet = -1;

constexpr std::array<int, 256> makeValues()
{
    std::array<int, 256> values{};
    values.fill(notInAlphabet);
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(alphabet[i])] = i;
    return values;
}

constexpr std::array<int, 256> values = makeValues();

int valueOf(char c)
{
    return values[static_cast<unsigned char>(c)];
}

// The exact size of the encoded text with its NUL.
std::uint64_t encodedSize(std::uint32_t length, bool wrap)
{
    const std::uint64_t characters = (std::uint64_t{length} + 2) / 3 * 4;
    std::uint64_t size = characters + 1;
    if (wrap)
        size += 2 + (characters == 0 ? 0 : (characters - 1) / lineLength);
    return size;
}

// Reads the characters of one group, skipping those outside the alphabet.
class GroupReader {
public:
    explicit GroupReader(const char* text) : pos_(text) {}

    // Moves to the next character that is in the alphabet, '=' or the end, and returns it.
    char next()
    {
        while (*pos_ != '\0' && *pos_ != '=' && valueOf(*pos_) == notInAlphabet)
            ++pos_;
        return *pos_;
    }
    void consume() { ++pos_; }

private:
    const char* pos_;
};

} // namespace

int base64Encode(const std::uint8_t* source, std::uint32_t length, char* destination, std::uint32_t capacity,
                 bool wrap)
{
    if (capacity == 0 || encodedSize(length, wrap) > capacity)
        return -1;
    char* out = destination;
    std::uint32_t lineUsed = 0;
    const auto put = [&](char c) {
        if (wrap && lineUsed == lineLength) {
            *out++ = '\n';
            lineUsed = 0;
        }
        *out++ = c;
        ++lineUsed;
    };
    if (wrap)
        *out++ = '\n';
    for (std::uint32_t i = 0; i < length; i += 3) {
        const std::uint32_t left = length - i;
        const std::uint32_t bits = std::uint32_t{source[i]} << 16 | (left > 1 ? source[i + 1] << 8 : 0) |
                                   (left > 2 ? source[i + 2] : 0);
        put(alphabet[bits >> 18 & 0x3F]);
        put(alphabet[bits >> 12 & 0x3F]);
        put(left > 1 ? alphabet[bits >> 6 & 0x3F] : '=');
        put(left > 2 ? alphabet[bits & 0x3F] : '=');
    }
    if (wrap)
        *out++ = '\n';
    *out = '\0';
    return 0;
}

int base64Decode(const char* text, std::uint8_t* destination, std::uint32_t capacity, std::uint32_t* outLength)
{
    GroupReader reader(text);
    std::uint32_t written = 0;
    for (;;) {
        char c = reader.next();
        if (c == '\0' || c == '=')
            break;
        std::uint32_t bits = static_cast<std::uint32_t>(valueOf(c)) << 18;
        reader.consume();

        c = reader.next();
        if (c == '\0' || c == '=')
            return -1;
        bits |= static_cast<std::uint32_t>(valueOf(c)) << 12;
        reader.consume();

        // A '=' at the third place is left in place, so it counts again at the fourth, and
        // a padded group leaves its '=' to end the decoding at the next group start.
        int padding = 0;
        for (int shift : {6, 0}) {
            c = reader.next();
            if (c == '\0')
                return -1;
            if (c == '=') {
                ++padding;
            } else {
                bits |= static_cast<std::uint32_t>(valueOf(c)) << shift;
                reader.consume();
            }
        }

        const int byteCount = 3 - padding;
        for (int i = 0; i < byteCount; ++i) {
            if (written == capacity)
                return -1;
            destination[written++] = static_cast<std::uint8_t>(bits >> (16 - 8 * i));
        }
    }
    if (outLength != nullptr)
        *outLength = written;
    return 0;
}

} // namespace QEL
