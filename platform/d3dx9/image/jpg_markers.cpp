/*
 * Finds each segment by letting EntropyCodedData skip to the next marker, then steps over the
 * segment by its stated length. The cursor at_ is the only state that changes, and it only moves
 * forward, so a second walk needs a new object.
 */
#include "platform/d3dx9/image/jpg_markers.h"

#include "platform/d3dx9/image/byte_order.h"

#include <algorithm>

namespace d3dximage {
namespace {

// Codes that carry no segment: TEM, the restart markers and SOI.
bool standalone(BYTE code)
{
    return code == jpg::temporary || jpg::restartMarker(code) || code == jpg::startOfImage;
}

} // namespace

// With fewer than 2 bytes the cursor starts at the end, not past it.
JpgMarkers::JpgMarkers(const BYTE* data, std::size_t size)
    : data_(data), end_(data + size), at_(data + std::min<std::size_t>(size, 2))
{
}

bool JpgMarkers::startsImage() const
{
    return end_ - data_ >= 2 && data_[0] == jpg::markerByte && data_[1] == jpg::startOfImage;
}

std::optional<JpgMarker> JpgMarkers::next()
{
    for (;;) {
        EntropyCodedData bytes(at_, end_);
        const std::optional<BYTE> code = bytes.skipToMarker();
        at_ = bytes.position();
        if (!code)
            return std::nullopt;
        // Tested before the length is read, since this marker has none.
        if (*code == jpg::endOfImage)
            return JpgMarker{*code, nullptr, 0};
        if (standalone(*code))
            continue;
        if (end_ - at_ < 2)
            return std::nullopt;
        const std::size_t length = be16(at_);
        // The length counts its own 2 bytes: a stated 16 leaves a body of 14.
        if (length < 2 || length > std::size_t(end_ - at_))
            return std::nullopt;
        const JpgMarker marker{*code, at_ + 2, length - 2};
        at_ += length;
        return marker;
    }
}

} // namespace d3dximage
