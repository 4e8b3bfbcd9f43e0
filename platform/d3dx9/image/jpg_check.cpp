// JPG files: markers (0xFF and a code), most of them starting a segment whose 2-byte length
// counts itself; each scan's segment is followed by entropy-coded data up to the next marker, in
// which 0xFF 0x00 is a data byte and restart markers may stand.

#include "platform/d3dx9/image/byte_order.h"
#include "platform/d3dx9/image/format_checks.h"

namespace d3dximage {
namespace {

constexpr BYTE markerByte = 0xFF;
constexpr BYTE startOfImage = 0xD8;
constexpr BYTE endOfImage = 0xD9;
constexpr BYTE startOfScan = 0xDA;

// Codes that carry no segment: a stuffed data byte, TEM, the restart markers and SOI.
bool standalone(BYTE code)
{
    return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= startOfImage);
}

// Start-of-frame codes: 0xC0 to 0xCF but for DHT (0xC4), JPG (0xC8) and DAC (0xCC).
bool startOfFrame(BYTE code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

} // namespace

bool jpgDataComplete(const BYTE* data, std::size_t size)
{
    if (size < 2 || data[0] != markerByte || data[1] != startOfImage)
        return false;
    bool frame = false;
    bool scan = false;
    std::size_t position = 2;
    for (;;) {
        // Entropy-coded data and padding between segments are passed over up to the next marker,
        // and fill bytes (repeated 0xFF) up to its code.
        while (position < size && data[position] != markerByte)
            ++position;
        while (position < size && data[position] == markerByte)
            ++position;
        if (position == size)
            return false;
        const BYTE code = data[position++];
        if (code == endOfImage)
            return frame && scan;
        if (standalone(code))
            continue;
        if (size - position < 2)
            return false;
        const std::size_t length = be16(data + position);
        if (length < 2 || length > size - position)
            return false;
        position += length;
        frame = frame || startOfFrame(code);
        scan = scan || code == startOfScan;
    }
}

} // namespace d3dximage
