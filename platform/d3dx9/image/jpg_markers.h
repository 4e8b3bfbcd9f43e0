#pragma once

// The markers of a JPG file in order: each a 0xFF byte and a code, most of them starting a
// segment whose 2-byte length counts itself. A scan's segment is followed by entropy-coded data
// up to the next marker, in which 0xFF 0x00 is a data byte and restart markers may stand.

#include "platform/d3dx9/d3dx9_types.h"

#include <cstddef>
#include <optional>

namespace d3dximage {

namespace jpg {
inline constexpr BYTE startOfImage = 0xD8;
inline constexpr BYTE endOfImage = 0xD9;
inline constexpr BYTE startOfScan = 0xDA;
inline constexpr BYTE quantizationTables = 0xDB;
inline constexpr BYTE huffmanTables = 0xC4;
} // namespace jpg

struct JpgMarker {
    BYTE code;
    // The segment's bytes after its length; empty for markers that carry no segment.
    const BYTE* body;
    std::size_t length;
};

class JpgMarkers {
public:
    // The markers after the start-of-image marker at the start of the bytes.
    JpgMarkers(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

    // Whether the bytes start with the start-of-image marker.
    bool startsImage() const;

    // The next marker with a segment, or the end of the image. Entropy-coded data, stuffed bytes,
    // restart markers and other markers without a segment are passed over, and so are junk bytes
    // between segments and fill bytes (repeated 0xFF) before a code: the decoder passes over them
    // the same way, so the walk meets the markers the decoder acts on. Nothing at the end of the
    // bytes or for a segment that runs past it.
    std::optional<JpgMarker> next();

private:
    const BYTE* data_;
    std::size_t size_;
    std::size_t position_ = 2;
};

} // namespace d3dximage
