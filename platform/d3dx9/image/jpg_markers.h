#pragma once

// The markers of a JPG file in order: each a 0xFF byte and a code, most of them starting a
// segment whose 2-byte length counts itself. A scan's segment is followed by entropy-coded data
// up to the next marker, in which 0xFF 0x00 is a data byte and restart markers may stand. Here
// are the codes and limits the checks know, and the one walk over the bytes of the data.

#include "platform/d3dx9/d3dx9_types.h"

#include <cstddef>
#include <optional>

namespace d3dximage {

namespace jpg {
inline constexpr BYTE markerByte = 0xFF; // the first byte of every marker
// After a marker byte in entropy-coded data: the data byte 0xFF, no marker.
inline constexpr BYTE stuffedByte = 0x00;
inline constexpr BYTE temporary = 0x01; // TEM, a marker without a segment
inline constexpr BYTE baselineFrame = 0xC0;
inline constexpr BYTE extendedFrame = 0xC1;
inline constexpr BYTE progressiveFrame = 0xC2;
inline constexpr BYTE huffmanTables = 0xC4;
inline constexpr BYTE extensionFrames = 0xC8;      // JPG, reserved among the start-of-frame codes
inline constexpr BYTE arithmeticConditioning = 0xCC; // DAC, likewise
inline constexpr BYTE lastFrame = 0xCF;
inline constexpr BYTE firstRestart = 0xD0;
inline constexpr BYTE lastRestart = 0xD7;
inline constexpr BYTE startOfImage = 0xD8;
inline constexpr BYTE endOfImage = 0xD9;
inline constexpr BYTE startOfScan = 0xDA;
inline constexpr BYTE quantizationTables = 0xDB;
inline constexpr BYTE restartInterval = 0xDD;

// A frame's components, and the blocks of each in an MCU along each axis: its sampling factors.
inline constexpr std::size_t maxComponents = 4;
inline constexpr BYTE maxSamplingFactor = 4;

// A block of 8 x 8 texels, coded as as many coefficients.
inline constexpr std::size_t blockEdge = 8;
inline constexpr std::size_t blockCoefficients = blockEdge * blockEdge;

// RST0 to RST7, which the coder writes in turn after each restart interval but the last.
constexpr bool restartMarker(BYTE code)
{
    return code >= firstRestart && code <= lastRestart;
}

// Start-of-frame codes, of every coding process: 0xC0 to 0xCF but for DHT, JPG and DAC.
constexpr bool startOfFrame(BYTE code)
{
    return code >= baselineFrame && code <= lastFrame && code != huffmanTables && code != extensionFrames &&
           code != arithmeticConditioning;
}
} // namespace jpg

// Entropy-coded data as the decoder reads it, byte by byte up to the marker that ends it: fill
// bytes (0xFF repeated) before a code are passed over, and 0xFF 0x00 is the data byte 0xFF.
// Bytes between segments that are no marker read the same way, as the decoder passes over them.
class EntropyCodedData {
public:
    EntropyCodedData(const BYTE* at, const BYTE* end) : at_(at), end_(end) {}

    // The next data byte; nothing once a marker, or the end of the bytes, has ended the data.
    std::optional<BYTE> next()
    {
        if (marker_ != jpg::stuffedByte || at_ == end_)
            return std::nullopt;
        const BYTE byte = *at_++;
        if (byte != jpg::markerByte)
            return byte;
        while (at_ != end_ && *at_ == jpg::markerByte)
            ++at_;
        if (at_ == end_)
            return std::nullopt;
        const BYTE code = *at_++;
        if (code == jpg::stuffedByte)
            return jpg::markerByte;
        marker_ = code;
        return std::nullopt;
    }

    // Passes over the rest of the data; the code of the marker that ends it, nothing when the
    // bytes end first.
    std::optional<BYTE> skipToMarker()
    {
        while (next()) {
        }
        return marker();
    }

    // The code of the marker that ended the data; nothing before, or when the bytes ended first.
    std::optional<BYTE> marker() const
    {
        return marker_ == jpg::stuffedByte ? std::nullopt : std::optional<BYTE>(marker_);
    }

    // Reads on past the marker that ended the data, as after a restart marker.
    void resume() { marker_ = jpg::stuffedByte; }

    // Past the last byte read: past the marker once one has ended the data.
    const BYTE* position() const { return at_; }

private:
    const BYTE* at_;
    const BYTE* end_;
    BYTE marker_ = jpg::stuffedByte; // no marker's code: none has ended the data yet
};

struct JpgMarker {
    BYTE code;
    // The segment's bytes after its length; empty for markers that carry no segment.
    const BYTE* body;
    std::size_t length;
};

class JpgMarkers {
public:
    // The markers after the start-of-image marker at the start of the bytes.
    JpgMarkers(const BYTE* data, std::size_t size);

    // Whether the bytes start with the start-of-image marker.
    bool startsImage() const;

    // The next marker with a segment, or the end of the image. Entropy-coded data, stuffed bytes,
    // restart markers and other markers without a segment are passed over, and so are junk bytes
    // between segments and fill bytes before a code: the decoder passes over them the same way,
    // so the walk meets the markers the decoder acts on. Nothing at the end of the bytes or for a
    // segment that runs past it.
    std::optional<JpgMarker> next();

private:
    const BYTE* data_;
    const BYTE* end_;
    const BYTE* at_;
};

} // namespace d3dximage
