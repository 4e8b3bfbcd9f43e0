#include "platform/d3dx9/image/jpg_markers.h"

#include "platform/d3dx9/image/byte_order.h"

namespace d3dximage {
namespace {

constexpr BYTE markerByte = 0xFF;

// Codes that carry no segment: a stuffed data byte, TEM, the restart markers and SOI.
bool standalone(BYTE code)
{
    return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= jpg::startOfImage);
}

} // namespace

bool JpgMarkers::startsImage() const
{
    return size_ >= 2 && data_[0] == markerByte && data_[1] == jpg::startOfImage;
}

std::optional<JpgMarker> JpgMarkers::next()
{
    for (;;) {
        while (position_ < size_ && data_[position_] != markerByte)
            ++position_;
        while (position_ < size_ && data_[position_] == markerByte)
            ++position_;
        if (position_ == size_)
            return std::nullopt;
        const BYTE code = data_[position_++];
        if (code == jpg::endOfImage)
            return JpgMarker{code, nullptr, 0};
        if (standalone(code))
            continue;
        if (size_ - position_ < 2)
            return std::nullopt;
        const std::size_t length = be16(data_ + position_);
        if (length < 2 || length > size_ - position_)
            return std::nullopt;
        const JpgMarker marker{code, data_ + position_ + 2, length - 2};
        position_ += length;
        return marker;
    }
}

} // namespace d3dximage
