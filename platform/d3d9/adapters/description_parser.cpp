/*
 * Reads an adapter description, a text of one statement per line, into a RuntimeDescription.
 * parseAdapterDescription cuts the text into lines and words and passes them to a Parser, which
 * picks a handler by the first word. Handlers work on the adapter started last and the device type
 * selected last, so the order of statements matters: an adapter, then a device, then what changes
 * that device. Any error is thrown as a StatementError and ends the whole parse; the caller gets a
 * message and no partial result.
 */
#include "platform/d3d9/description_parser.h"

#include "platform/d3d9/adapters/default_caps.h"
#include "platform/d3d9/format_info.h"

#include <array>
#include <charconv>
#include <vector>

namespace d3d9rt {
namespace {

// A statement that cannot be read; carries the reason up to the line loop.
struct StatementError {
    // Owns its text, because some reasons are put together from the words of the line.
    std::string reason;
};

// The words are views into the line and last only as long as the text behind it. Blanks in a row
// give no empty words, and a blank line gives an empty vector, which the line loop relies on to
// skip it.
std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // The carriage return counts as a blank so that lines ending in CR LF read the same as
        // those ending in LF.
        const std::size_t start = line.find_first_not_of(" \t\r", pos);
        if (start == std::string_view::npos)
            break;
        // Without a blank after the word, find_first_of gives npos; the minimum turns that into
        // the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

// Reads an unsigned number, decimal or with a 0x prefix: "16" and "0x10" both give 16. A leading
// zero does not mean octal, and a sign is refused.
DWORD parseNumber(std::string_view word)
{
    int base = 10;
    // A bare "0x" is too short to lose its prefix; it is read as decimal, stops at the x and is
    // refused below.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    DWORD value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The whole word must be used up, so "60Hz" fails, and so does a value too large for a DWORD,
    // such as 4294967296.
    if (ec != std::errc{} || end != word.data() + word.size() || word.empty())
        throw StatementError{"bad number"};
    return value;
}

// Takes a name that findFormat knows or a code spelled out after "FOURCC:", which is not checked
// against any list. "FOURCC:INST" gives 0x54534E49, the first character in the lowest byte.
D3DFORMAT parseFormat(std::string_view word)
{
    constexpr std::string_view fourccPrefix = "FOURCC:";
    if (word.substr(0, fourccPrefix.size()) == fourccPrefix) {
        const std::string_view code = word.substr(fourccPrefix.size());
        if (code.size() != 4)
            throw StatementError{"a FOURCC has four characters"};
        return static_cast<D3DFORMAT>(MAKEFOURCC(code[0], code[1], code[2], code[3]));
    }
    const FormatInfo* info = findFormat(word);
    if (info == nullptr)
        throw StatementError{"unknown format"};
    return info->format;
}

// An unknown name fails in parseFormat first, so this second error is left for real formats that
// no display mode can have.
D3DFORMAT parseDisplayFormat(std::string_view word)
{
    const D3DFORMAT format = parseFormat(word);
    if (!isDisplayFormat(format))
        throw StatementError{"not a display format"};
    return format;
}

std::pair<UINT, UINT> parseSize(std::string_view word)
{
    // The first x separates the two, so the width must be decimal: "0x280x480" splits into "0" and
    // "280x480" and is refused. The height may be hexadecimal: "640x0x1E0" is 640 by 480.
    const std::size_t x = word.find('x');
    if (x == std::string_view::npos)
        throw StatementError{"a size is WIDTHxHEIGHT"};
    const UINT width = parseNumber(word.substr(0, x));
    const UINT height = parseNumber(word.substr(x + 1));
    if (width == 0 || height == 0)
        throw StatementError{"empty size"};
    return {width, height};
}

// Converts the words from index first to the end, keeping order and duplicates. With no words left
// the list is empty, which is not an error here.
std::vector<D3DFORMAT> parseFormats(const std::vector<std::string_view>& words, std::size_t first)
{
    std::vector<D3DFORMAT> formats;
    for (std::size_t i = first; i < words.size(); ++i)
        formats.push_back(parseFormat(words[i]));
    return formats;
}

// The text after the statement's keyword.
std::string_view restOfLine(std::string_view line, std::string_view keyword)
{
    // Only blanks come before the keyword, so the first match is the keyword itself even if the
    // text repeats it. Blanks inside the text survive, which is why this works on the line and not
    // on its words.
    std::string_view rest = line.substr(line.find(keyword) + keyword.size());
    const std::size_t start = rest.find_first_not_of(" \t");
    rest = start == std::string_view::npos ? std::string_view{} : rest.substr(start);
    const std::size_t end = rest.find_last_not_of(" \t\r");
    return end == std::string_view::npos ? std::string_view{} : rest.substr(0, end + 1);
}

// Holds the description being built and the current selection between statements. Call statement
// for each line that has words, then finish once, as it moves the result out.
class Parser {
public:
    void statement(std::string_view line, const std::vector<std::string_view>& words);
    RuntimeDescription finish();

private:
    using Handler = void (Parser::*)(std::string_view line, const std::vector<std::string_view>& words);
    // The word limits are checked before the handler runs, so a handler may index the words up to
    // minWords without testing.
    struct Keyword {
        std::string_view name;
        std::size_t minWords; // the keyword included
        std::size_t maxWords; // 0: any number
        Handler handler;
    };

    void runtime(std::string_view, const std::vector<std::string_view>& words);
    void adapter(std::string_view, const std::vector<std::string_view>&);
    void description(std::string_view line, const std::vector<std::string_view>&);
    void driver(std::string_view line, const std::vector<std::string_view>&);
    void vendor(std::string_view, const std::vector<std::string_view>& words);
    void deviceId(std::string_view, const std::vector<std::string_view>& words);
    void mode(std::string_view, const std::vector<std::string_view>& words);
    void desktop(std::string_view, const std::vector<std::string_view>& words);
    void device(std::string_view, const std::vector<std::string_view>& words);
    void caps(std::string_view, const std::vector<std::string_view>& words);
    void windowed(std::string_view, const std::vector<std::string_view>& words);
    void createFails(std::string_view, const std::vector<std::string_view>& words);
    void backBuffer(std::string_view, const std::vector<std::string_view>& words);
    void depth(std::string_view, const std::vector<std::string_view>& words);
    void renderTarget(std::string_view, const std::vector<std::string_view>& words);
    void texture(std::string_view, const std::vector<std::string_view>& words);
    void depthTexture(std::string_view, const std::vector<std::string_view>& words);
    void instancing(std::string_view, const std::vector<std::string_view>& words);
    void multiSample(std::string_view, const std::vector<std::string_view>& words);

    AdapterDescription& currentAdapter();
    DeviceTypeDescription& currentDevice();
    std::string identifierText(std::string_view line, std::string_view keyword) const;

    // Names are compared as whole words, so "depth" and "depth-texture" do not clash and the order
    // of entries has no effect.
    static constexpr std::array<Keyword, 19> keywords{{
        {"runtime", 2, 2, &Parser::runtime},
        {"adapter", 1, 1, &Parser::adapter},
        {"description", 1, 0, &Parser::description},
        {"driver", 1, 0, &Parser::driver},
        {"vendor", 2, 2, &Parser::vendor},
        {"device-id", 2, 2, &Parser::deviceId},
        {"mode", 4, 0, &Parser::mode},
        {"desktop", 4, 4, &Parser::desktop},
        {"device", 2, 2, &Parser::device},
        {"caps", 3, 0, &Parser::caps},
        {"windowed", 2, 2, &Parser::windowed},
        {"create-fails", 2, 2, &Parser::createFails},
        {"backbuffer", 1, 0, &Parser::backBuffer},
        {"depth", 1, 0, &Parser::depth},
        {"rendertarget", 1, 0, &Parser::renderTarget},
        {"texture", 1, 0, &Parser::texture},
        {"depth-texture", 1, 0, &Parser::depthTexture},
        {"instancing", 2, 2, &Parser::instancing},
        {"multisample", 2, 0, &Parser::multiSample},
    }};

    RuntimeDescription runtime_;
    // Runs parallel to runtime_.adapters, one entry for each; a zeroed desktop mode alone would
    // not tell finish that the statement was absent.
    std::vector<bool> hasDesktop_;
    // Points into the devices of the last adapter; null from an adapter statement until the next
    // device statement.
    DeviceTypeDescription* device_ = nullptr;
    bool multiSampleListed_ = false; // the selected device's list no longer holds the defaults
};

// Needs at least one word, since it reads words[0] unchecked.
void Parser::statement(std::string_view line, const std::vector<std::string_view>& words)
{
    for (const Keyword& keyword : keywords) {
        if (keyword.name != words[0])
            continue;
        if (words.size() < keyword.minWords || (keyword.maxWords != 0 && words.size() > keyword.maxWords))
            throw StatementError{"wrong number of values for \"" + std::string(keyword.name) + "\""};
        (this->*keyword.handler)(line, words);
        return;
    }
    throw StatementError{"unknown statement \"" + std::string(words[0]) + "\""};
}

// Checks what can be known only at the end: each adapter needs a desktop mode. The adapter number
// in the message counts from 0, like the ordinals.
RuntimeDescription Parser::finish()
{
    for (std::size_t i = 0; i < hasDesktop_.size(); ++i) {
        if (!hasDesktop_[i])
            throw StatementError{"adapter " + std::to_string(i) + " has no desktop mode"};
    }
    return std::move(runtime_);
}

AdapterDescription& Parser::currentAdapter()
{
    if (runtime_.adapters.empty())
        throw StatementError{"no adapter started"};
    return runtime_.adapters.back();
}

DeviceTypeDescription& Parser::currentDevice()
{
    if (device_ == nullptr)
        throw StatementError{"no device type selected"};
    return *device_;
}

// The keyword must be the one that selected the handler, since the text is found by searching the
// line for it. The result is a copy, so the description does not depend on the input text.
std::string Parser::identifierText(std::string_view line, std::string_view keyword) const
{
    const std::string_view text = restOfLine(line, keyword);
    // The limit includes the terminating null that Direct3D's identifier strings need, so the
    // longest text accepted is one character shorter.
    if (text.size() >= MAX_DEVICE_IDENTIFIER_STRING)
        throw StatementError{"text too long"};
    return std::string(text);
}

// Needs no adapter and leaves any already described in place; only the flag changes.
void Parser::runtime(std::string_view, const std::vector<std::string_view>& words)
{
    if (words[1] != "unavailable")
        throw StatementError{"expected \"runtime unavailable\""};
    runtime_.available = false;
}

void Parser::adapter(std::string_view, const std::vector<std::string_view>&)
{
    AdapterDescription adapter;
    // Each adapter starts with a HAL device. The ordinal is the count before the adapter is added,
    // so the first gets 0.
    adapter.devices.push_back(defaultDeviceType(D3DDEVTYPE_HAL, static_cast<UINT>(runtime_.adapters.size())));
    runtime_.adapters.push_back(std::move(adapter));
    hasDesktop_.push_back(false);
    // Without this, device statements after a new adapter would still change the previous
    // adapter's device.
    device_ = nullptr;
}

void Parser::description(std::string_view line, const std::vector<std::string_view>&)
{
    currentAdapter().description = identifierText(line, "description");
}

void Parser::driver(std::string_view line, const std::vector<std::string_view>&)
{
    currentAdapter().driver = identifierText(line, "driver");
}

void Parser::vendor(std::string_view, const std::vector<std::string_view>& words)
{
    currentAdapter().vendorId = parseNumber(words[1]);
}

void Parser::deviceId(std::string_view, const std::vector<std::string_view>& words)
{
    currentAdapter().deviceId = parseNumber(words[1]);
}

void Parser::mode(std::string_view, const std::vector<std::string_view>& words)
{
    AdapterDescription& adapter = currentAdapter();
    const D3DFORMAT format = parseDisplayFormat(words[1]);
    const auto [width, height] = parseSize(words[2]);
    // One mode for each refresh rate listed: a size of 800x600 followed by 60 and 75 adds two
    // modes. Repeated statements add to the list.
    for (std::size_t i = 3; i < words.size(); ++i)
        adapter.modes.push_back({width, height, parseNumber(words[i]), format});
}

void Parser::desktop(std::string_view, const std::vector<std::string_view>& words)
{
    AdapterDescription& adapter = currentAdapter();
    const D3DFORMAT format = parseDisplayFormat(words[1]);
    const auto [width, height] = parseSize(words[2]);
    // A second desktop statement replaces the first. The mode is not looked up among the adapter's
    // modes.
    adapter.desktop = {width, height, parseNumber(words[3]), format};
    hasDesktop_.back() = true;
}

void Parser::device(std::string_view, const std::vector<std::string_view>& words)
{
    AdapterDescription& adapter = currentAdapter();
    D3DDEVTYPE type;
    if (words[1] == "HAL")
        type = D3DDEVTYPE_HAL;
    else if (words[1] == "REF")
        type = D3DDEVTYPE_REF;
    else if (words[1] == "SW")
        type = D3DDEVTYPE_SW;
    else
        throw StatementError{"unknown device type"};
    // HAL is found, as each adapter starts with it; another type is added with its defaults when
    // first named. Naming a type again selects it with its earlier changes kept.
    device_ = adapter.device(type);
    if (device_ == nullptr) {
        // The adapter is already in the list, hence size minus 1 for its ordinal.
        adapter.devices.push_back(defaultDeviceType(type, static_cast<UINT>(runtime_.adapters.size() - 1)));
        // Taken after the push_back, which may move the devices to new storage.
        device_ = &adapter.devices.back();
    }
    multiSampleListed_ = false;
}

void Parser::caps(std::string_view, const std::vector<std::string_view>& words)
{
    DeviceTypeDescription& device = currentDevice();
    // The keyword counts as a word, so complete pairs make the total odd: "caps MaxStreams 8
    // MaxActiveLights 4" has five.
    if (words.size() % 2 == 0)
        throw StatementError{"caps take pairs of a field and a value"};
    for (std::size_t i = 1; i < words.size(); i += 2) {
        DWORD* field = capsField(device.caps, words[i]);
        if (field == nullptr)
            throw StatementError{"unknown caps field \"" + std::string(words[i]) + "\""};
        *field = parseNumber(words[i + 1]);
    }
}

bool parseYesNo(std::string_view word)
{
    if (word != "yes" && word != "no")
        throw StatementError{"expected yes or no"};
    return word == "yes";
}

void Parser::windowed(std::string_view, const std::vector<std::string_view>& words)
{
    currentDevice().windowed = parseYesNo(words[1]);
}

void Parser::instancing(std::string_view, const std::vector<std::string_view>& words)
{
    currentDevice().instancing = parseYesNo(words[1]);
}

void Parser::createFails(std::string_view, const std::vector<std::string_view>& words)
{
    // The code is written as an unsigned number, usually in hexadecimal: 0x80004005 becomes
    // negative as an HRESULT and passes, while 0 or 1 is a success code and is refused.
    const HRESULT code = static_cast<HRESULT>(parseNumber(words[1]));
    if (SUCCEEDED(code))
        throw StatementError{"a failure code is negative"};
    currentDevice().createResult = code;
}

void Parser::backBuffer(std::string_view, const std::vector<std::string_view>& words)
{
    // Replaces the default list instead of adding to it, as the other format statements do too;
    // the keyword alone leaves the device with no formats of this kind.
    currentDevice().backBufferFormats = parseFormats(words, 1);
}

// Shared by the depth and depth-texture statements; one format that is not a depth format refuses
// the whole statement.
std::vector<D3DFORMAT> parseDepthFormats(const std::vector<std::string_view>& words)
{
    std::vector<D3DFORMAT> formats = parseFormats(words, 1);
    for (D3DFORMAT format : formats) {
        if (!isDepthFormat(format))
            throw StatementError{"not a depth format"};
    }
    return formats;
}

void Parser::depth(std::string_view, const std::vector<std::string_view>& words)
{
    currentDevice().depthFormats = parseDepthFormats(words);
}

void Parser::depthTexture(std::string_view, const std::vector<std::string_view>& words)
{
    currentDevice().depthTextureFormats = parseDepthFormats(words);
}

void Parser::renderTarget(std::string_view, const std::vector<std::string_view>& words)
{
    currentDevice().renderTargetFormats = parseFormats(words, 1);
}

void Parser::texture(std::string_view, const std::vector<std::string_view>& words)
{
    currentDevice().textureFormats = parseFormats(words, 1);
}

void Parser::multiSample(std::string_view, const std::vector<std::string_view>& words)
{
    DeviceTypeDescription& device = currentDevice();
    // The first multisample statement after a device statement drops the existing types, and later
    // ones add to the list. "multisample none" adds nothing, so on its own it leaves the list
    // empty.
    if (!multiSampleListed_)
        device.multiSampleTypes.clear();
    multiSampleListed_ = true;
    if (words[1] == "none") {
        if (words.size() != 2)
            throw StatementError{"\"multisample none\" takes nothing else"};
        return;
    }
    if (words.size() < 3)
        throw StatementError{"a multisample type needs its quality levels"};
    const DWORD type = parseNumber(words[1]);
    const DWORD levels = parseNumber(words[2]);
    // D3DMULTISAMPLE_NONE is 0 and is not to be listed; the range check also keeps the cast below
    // within the enumeration.
    if (type == D3DMULTISAMPLE_NONE || type > D3DMULTISAMPLE_16_SAMPLES)
        throw StatementError{"multisample types are 1 to 16"};
    if (levels == 0)
        throw StatementError{"a multisample type has at least one quality level"};
    // Formats may follow the levels: "multisample 4 1" has none, and the empty list means every
    // format accepts four samples at one quality level.
    device.multiSampleTypes.push_back({static_cast<D3DMULTISAMPLE_TYPE>(type), levels, parseFormats(words, 3)});
}

} // namespace

// On success error is left untouched. An empty text is valid and gives an available runtime
// without adapters.
std::optional<RuntimeDescription> parseAdapterDescription(std::string_view text, std::string& error)
{
    Parser parser;
    std::size_t lineNumber = 0;
    try {
        while (!text.empty()) {
            ++lineNumber;
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            // Drops the line and its line feed. The last line may lack one: end is then the size
            // of the text, and the minimum keeps end + 1 from passing it.
            text.remove_prefix(std::min(end + 1, text.size()));
            // A # starts a comment anywhere in the line, so the texts of description and driver
            // cannot contain one.
            line = line.substr(0, line.find('#'));
            const std::vector<std::string_view> words = splitWords(line);
            if (!words.empty())
                parser.statement(line, words);
        }
        // Errors from finish concern no single line; 0 makes the handler below leave out the "line
        // N: " prefix.
        lineNumber = 0;
        return parser.finish();
    } catch (const StatementError& failure) {
        error = lineNumber == 0 ? failure.reason : "line " + std::to_string(lineNumber) + ": " + failure.reason;
        return std::nullopt;
    }
}

} // namespace d3d9rt
