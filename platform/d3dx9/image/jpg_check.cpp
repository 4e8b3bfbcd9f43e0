// JPG files: the decoder reads a frame and its scans with tables the file defines in segments of
// their own. It keeps its tables and its coefficients in memory it does not clear, so a table
// used before it is defined, a component whose coefficients no scan writes, or a scan it ends
// early at a restart boundary would decode from memory no file wrote. The check follows the
// markers in the decoder's order and refuses all three.

#include "platform/d3dx9/image/byte_order.h"
#include "platform/d3dx9/image/format_checks.h"
#include "platform/d3dx9/image/jpg_entropy.h"
#include "platform/d3dx9/image/jpg_markers.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>

namespace d3dximage {
namespace {

constexpr std::size_t tableSlots = 4;
constexpr std::size_t maxHuffmanValues = 256;

BYTE high(BYTE value)
{
    return value >> 4;
}

BYTE low(BYTE value)
{
    return value & 0x0F;
}

std::size_t blocksOver(std::size_t texels, std::size_t blockTexels)
{
    return (texels + blockTexels - 1) / blockTexels;
}

struct Component {
    BYTE id;
    BYTE horizontal; // sampling factors
    BYTE vertical;
    BYTE quantizationTable;
    // Whether a scan has written all of its coefficients: any scan of a sequential frame, the
    // first DC scan of a progressive one, which also clears the rest.
    bool coded = false;
};

// The tables defined so far, the frame and what its scans have coded.
class ImageStructure {
public:
    explicit ImageStructure(const BYTE* end) : end_(end) {}

    bool defineQuantizationTables(const JpgMarker& segment);
    bool defineHuffmanTables(const JpgMarker& segment);
    bool defineRestartInterval(const JpgMarker& segment);
    bool readFrame(const JpgMarker& segment);
    bool readScan(const JpgMarker& segment);
    // Whether a frame was read and every one of its components coded.
    bool complete() const;

private:
    Component* component(BYTE id);
    // The MCUs of a scan: the blocks over the size of the one component it codes alone, or the
    // frame's MCUs when it codes several (null), each with as many blocks of each as its sampling
    // factors say.
    std::size_t mcusOf(const Component* alone) const;

    const BYTE* end_;
    std::bitset<tableSlots> quantization_;
    std::array<std::optional<HuffmanTable>, tableSlots> dcTables_;
    std::array<std::optional<HuffmanTable>, tableSlots> acTables_;
    std::size_t restartInterval_ = 0;
    bool frame_ = false;
    bool progressive_ = false;
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    BYTE maxHorizontal_ = 1;
    BYTE maxVertical_ = 1;
    std::array<Component, jpg::maxComponents> components_{};
    std::size_t componentCount_ = 0;
};

// Tables of a precision (8 or 16 bits) and a slot, 64 values each.
bool ImageStructure::defineQuantizationTables(const JpgMarker& segment)
{
    for (std::size_t at = 0; at < segment.length;) {
        const BYTE precision = high(segment.body[at]);
        const BYTE slot = low(segment.body[at]);
        const std::size_t tableBytes = 1 + jpg::blockCoefficients * (precision + 1u);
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
    for (std::size_t at = 0; at < segment.length;) {
        std::array<BYTE, HuffmanTable::longestCode> counts{};
        const std::size_t headerBytes = 1 + counts.size();
        if (segment.length - at < headerBytes)
            return false;
        const BYTE tableClass = high(segment.body[at]);
        const BYTE slot = low(segment.body[at]);
        std::copy_n(segment.body + at + 1, counts.size(), counts.begin());
        std::size_t values = 0;
        for (BYTE count : counts)
            values += count;
        if (tableClass > 1 || slot >= tableSlots || values > maxHuffmanValues ||
            headerBytes + values > segment.length - at)
            return false;
        std::optional<HuffmanTable>& table = (tableClass == 0 ? dcTables_ : acTables_)[slot];
        table = HuffmanTable::make(counts, segment.body + at + headerBytes);
        if (!table)
            return false;
        at += headerBytes + values;
    }
    return true;
}

// The MCUs between restart markers in the scans that follow; 0 for none.
bool ImageStructure::defineRestartInterval(const JpgMarker& segment)
{
    if (segment.length != 2)
        return false;
    restartInterval_ = be16(segment.body);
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
    if (count == 0 || count > jpg::maxComponents || segment.length != headerBytes + count * componentBytes)
        return false;
    for (std::size_t index = 0; index < count; ++index) {
        const BYTE* field = segment.body + headerBytes + index * componentBytes;
        const BYTE horizontal = high(field[1]);
        const BYTE vertical = low(field[1]);
        if (horizontal < 1 || horizontal > jpg::maxSamplingFactor || vertical < 1 || vertical > jpg::maxSamplingFactor ||
            field[2] >= tableSlots)
            return false;
        components_[componentCount_++] = Component{field[0], horizontal, vertical, field[2]};
        maxHorizontal_ = std::max(maxHorizontal_, horizontal);
        maxVertical_ = std::max(maxVertical_, vertical);
    }
    frame_ = true;
    progressive_ = segment.code == jpg::progressiveFrame;
    height_ = be16(segment.body + 1);
    width_ = be16(segment.body + 3);
    return true;
}

// A scan: its components, each with its DC and AC Huffman tables, then the spectral selection
// and the successive approximation, and after the segment its entropy-coded data. A sequential
// scan codes every coefficient of its components with both tables; a progressive scan codes the
// DC coefficients (a first scan with the DC table, or one refining them with none) or a band of
// AC coefficients with the AC table. Only the scans that write whole blocks need their restart
// intervals whole: the others add to blocks that the first DC scan has cleared.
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
    const bool usesDc = !progressive_ || firstDcScan;
    const bool usesAc = !progressive_ || !dcScan;
    const Component* alone = nullptr;
    ScanCoding coding{0, usesDc ? restartInterval_ : 0, {}, 0};
    for (std::size_t position = 0; position < count; ++position) {
        const BYTE* field = segment.body + 1 + position * componentBytes;
        Component* named = component(field[0]);
        const BYTE dcTable = high(field[1]);
        const BYTE acTable = low(field[1]);
        if (named == nullptr || dcTable >= tableSlots || acTable >= tableSlots ||
            !quantization_.test(named->quantizationTable) || (usesDc && !dcTables_[dcTable]) ||
            (usesAc && !acTables_[acTable]))
            return false;
        named->coded = named->coded || usesDc;
        alone = count == 1 ? named : nullptr;
        const std::size_t blocks = count == 1 ? 1 : std::size_t{named->horizontal} * named->vertical;
        const BlockTables tables{usesDc ? &*dcTables_[dcTable] : nullptr, usesAc ? &*acTables_[acTable] : nullptr};
        std::fill_n(coding.blocks.begin() + coding.blocksPerMcu, blocks, tables);
        coding.blocksPerMcu += blocks;
    }
    coding.mcus = mcusOf(alone);
    return restartIntervalsWhole(segment.body + segment.length, end_, coding);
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

std::size_t ImageStructure::mcusOf(const Component* alone) const
{
    if (alone == nullptr)
        return blocksOver(width_, jpg::blockEdge * maxHorizontal_) * blocksOver(height_, jpg::blockEdge * maxVertical_);
    const std::size_t componentWidth = blocksOver(width_ * alone->horizontal, maxHorizontal_);
    const std::size_t componentHeight = blocksOver(height_ * alone->vertical, maxVertical_);
    return blocksOver(componentWidth, jpg::blockEdge) * blocksOver(componentHeight, jpg::blockEdge);
}

// Whether the segment is read by the decoder's rules, or passed over (APPn, COM, ...).
bool read(ImageStructure& image, const JpgMarker& segment)
{
    switch (segment.code) {
    case jpg::quantizationTables:
        return image.defineQuantizationTables(segment);
    case jpg::huffmanTables:
        return image.defineHuffmanTables(segment);
    case jpg::restartInterval:
        return image.defineRestartInterval(segment);
    case jpg::startOfScan:
        return image.readScan(segment);
    case jpg::baselineFrame:
    case jpg::extendedFrame:
    case jpg::progressiveFrame:
        return image.readFrame(segment);
    default:
        // Frames of other processes (lossless, hierarchical, arithmetic coding) are not read.
        return !jpg::startOfFrame(segment.code);
    }
}

} // namespace

bool jpgDataComplete(const BYTE* data, std::size_t size)
{
    JpgMarkers markers(data, size);
    if (!markers.startsImage())
        return false;
    ImageStructure image(data + size);
    for (std::optional<JpgMarker> marker = markers.next(); marker; marker = markers.next()) {
        if (marker->code == jpg::endOfImage)
            return image.complete();
        if (!read(image, *marker))
            return false;
    }
    return false;
}

} // namespace d3dximage
