// JPG files: the decoder reads a frame and its scans with tables the file defines in segments of
// their own. It keeps its tables and its coefficients in memory it does not clear, so a table
// used before it is defined, or a component whose coefficients no scan writes, would decode from
// memory no file wrote. The check follows the markers in the decoder's order and refuses both.

#include "platform/d3dx9/image/format_checks.h"
#include "platform/d3dx9/image/jpg_markers.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace d3dximage {
namespace {

constexpr std::size_t tableSlots = 4;
constexpr std::size_t maxComponents = 4;
constexpr std::size_t coefficients = 64;
constexpr std::size_t maxHuffmanValues = 256;

// The frames the decoder reads: baseline and extended sequential, progressive; all Huffman coded.
constexpr BYTE baselineFrame = 0xC0;
constexpr BYTE extendedFrame = 0xC1;
constexpr BYTE progressiveFrame = 0xC2;

// Start-of-frame codes: 0xC0 to 0xCF but for DHT (0xC4), JPG (0xC8) and DAC (0xCC).
bool startOfFrame(BYTE code)
{
    return code >= 0xC0 && code <= 0xCF && code != jpg::huffmanTables && code != 0xC8 && code != 0xCC;
}

BYTE high(BYTE value)
{
    return value >> 4;
}

BYTE low(BYTE value)
{
    return value & 0x0F;
}

struct Component {
    BYTE id;
    BYTE quantizationTable;
    // Whether a scan has written all of its coefficients: any scan of a sequential frame, the
    // first DC scan of a progressive one, which also clears the rest.
    bool coded = false;
};

// The tables defined so far, the frame and what its scans have coded.
class ImageStructure {
public:
    bool defineQuantizationTables(const JpgMarker& segment);
    bool defineHuffmanTables(const JpgMarker& segment);
    bool readFrame(const JpgMarker& segment);
    bool readScan(const JpgMarker& segment);
    // Whether a frame was read and every one of its components coded.
    bool complete() const;

private:
    Component* component(BYTE id);

    std::bitset<tableSlots> quantization_;
    std::bitset<tableSlots> dcHuffman_;
    std::bitset<tableSlots> acHuffman_;
    bool frame_ = false;
    bool progressive_ = false;
    std::array<Component, maxComponents> components_{};
    std::size_t componentCount_ = 0;
};

// Tables of a precision (8 or 16 bits) and a slot, 64 values each.
bool ImageStructure::defineQuantizationTables(const JpgMarker& segment)
{
    for (std::size_t at = 0; at < segment.length;) {
        const BYTE precision = high(segment.body[at]);
        const BYTE slot = low(segment.body[at]);
        const std::size_t tableBytes = 1 + coefficients * (precision + 1u);
        if (precision > 1 || slot >= tableSlots || tableBytes > segment.length - at)
            return false;
        quantization_.set(slot);
        at += tableBytes;
    }
    return true;
}

// Tables of a class (DC or AC) and a slot: the count of codes of each length from 1 to 16 bits,
// then a value per code.
bool ImageStructure::defineHuffmanTables(const JpgMarker& segment)
{
    constexpr std::size_t headerBytes = 1 + 16;
    for (std::size_t at = 0; at < segment.length;) {
        if (segment.length - at < headerBytes)
            return false;
        const BYTE tableClass = high(segment.body[at]);
        const BYTE slot = low(segment.body[at]);
        std::size_t values = 0;
        for (std::size_t length = 1; length <= 16; ++length)
            values += segment.body[at + length];
        if (tableClass > 1 || slot >= tableSlots || values > maxHuffmanValues ||
            headerBytes + values > segment.length - at)
            return false;
        (tableClass == 0 ? dcHuffman_ : acHuffman_).set(slot);
        at += headerBytes + values;
    }
    return true;
}

// The one frame: precision, height, width, then each component's id, sampling factors and
// quantization table.
bool ImageStructure::readFrame(const JpgMarker& segment)
{
    constexpr std::size_t headerBytes = 6;
    constexpr std::size_t componentBytes = 3;
    if (frame_ || segment.length < headerBytes)
        return false;
    const std::size_t count = segment.body[headerBytes - 1];
    if (count == 0 || count > maxComponents || segment.length != headerBytes + count * componentBytes)
        return false;
    for (std::size_t index = 0; index < count; ++index) {
        const BYTE* field = segment.body + headerBytes + index * componentBytes;
        const BYTE horizontal = high(field[1]);
        const BYTE vertical = low(field[1]);
        if (horizontal < 1 || horizontal > 4 || vertical < 1 || vertical > 4 || field[2] >= tableSlots)
            return false;
        components_[componentCount_++] = Component{field[0], field[2]};
    }
    frame_ = true;
    progressive_ = segment.code == progressiveFrame;
    return true;
}

// A scan: its components, each with its DC and AC Huffman tables, then the spectral selection
// and the successive approximation. A sequential scan codes every coefficient of its components
// with both tables; a progressive scan codes the DC coefficients (a first scan with the DC table,
// or one refining them with none) or a band of AC coefficients with the AC table.
bool ImageStructure::readScan(const JpgMarker& segment)
{
    constexpr std::size_t componentBytes = 2;
    if (!frame_ || segment.length < 1)
        return false;
    const std::size_t count = segment.body[0];
    if (count == 0 || count > componentCount_ || segment.length != 1 + count * componentBytes + 3)
        return false;
    const BYTE* selection = segment.body + 1 + count * componentBytes;
    const bool dcScan = selection[0] == 0;
    const bool firstDcScan = dcScan && high(selection[2]) == 0;
    for (std::size_t position = 0; position < count; ++position) {
        const BYTE* field = segment.body + 1 + position * componentBytes;
        Component* scanned = component(field[0]);
        const BYTE dcTable = high(field[1]);
        const BYTE acTable = low(field[1]);
        if (scanned == nullptr || dcTable >= tableSlots || acTable >= tableSlots ||
            !quantization_.test(scanned->quantizationTable))
            return false;
        const bool usesDc = !progressive_ || firstDcScan;
        const bool usesAc = !progressive_ || !dcScan;
        if ((usesDc && !dcHuffman_.test(dcTable)) || (usesAc && !acHuffman_.test(acTable)))
            return false;
        scanned->coded = scanned->coded || !progressive_ || firstDcScan;
    }
    return true;
}

bool ImageStructure::complete() const
{
    return frame_ && std::all_of(components_.begin(), components_.begin() + componentCount_,
                                 [](const Component& c) { return c.coded; });
}

Component* ImageStructure::component(BYTE id)
{
    const auto end = components_.begin() + componentCount_;
    const auto found = std::find_if(components_.begin(), end, [id](const Component& c) { return c.id == id; });
    return found == end ? nullptr : &*found;
}

// Whether the segment is read by the decoder's rules, or passed over (APPn, COM, DRI, ...).
bool read(ImageStructure& image, const JpgMarker& segment)
{
    switch (segment.code) {
    case jpg::quantizationTables:
        return image.defineQuantizationTables(segment);
    case jpg::huffmanTables:
        return image.defineHuffmanTables(segment);
    case jpg::startOfScan:
        return image.readScan(segment);
    case baselineFrame:
    case extendedFrame:
    case progressiveFrame:
        return image.readFrame(segment);
    default:
        // Frames of other processes (lossless, hierarchical, arithmetic coding) are not read.
        return !startOfFrame(segment.code);
    }
}

} // namespace

bool jpgDataComplete(const BYTE* data, std::size_t size)
{
    JpgMarkers markers(data, size);
    if (!markers.startsImage())
        return false;
    ImageStructure image;
    for (std::optional<JpgMarker> marker = markers.next(); marker; marker = markers.next()) {
        if (marker->code == jpg::endOfImage)
            return image.complete();
        if (!read(image, *marker))
            return false;
    }
    return false;
}

} // namespace d3dximage
