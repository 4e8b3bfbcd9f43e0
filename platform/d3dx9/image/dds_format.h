#pragma once

// DDS files: a 128-byte header ("DDS " and the surface description), then the levels of each
// face, top level first, rows packed without padding (DXT formats as rows of 4 x 4 blocks).

#include "platform/d3dx9/image/d3dx9_image.h"

#include <array>
#include <optional>

namespace d3dximage {

inline constexpr UINT ddsHeaderSize = 128;

// Pixels of one level of one face inside the file.
struct DdsLevel {
    const BYTE* bytes;
    UINT width;
    UINT height;
    UINT rowBytes; // bytes of a row of pixels, or of a row of blocks
    UINT rows;     // rows of pixels, or of blocks
};

class DdsFile {
public:
    // The file's description with every level checked to lie inside the file; nothing when the
    // bytes are not a DDS file of a format this reader knows, or are damaged.
    static std::optional<DdsFile> read(const BYTE* data, UINT size);

    const D3DXIMAGE_INFO& info() const { return info_; }
    UINT faces() const { return faces_; }
    DdsLevel level(UINT face, UINT index) const;

private:
    DdsFile(const D3DXIMAGE_INFO& info, UINT faces, const BYTE* pixels) : info_(info), faces_(faces), pixels_(pixels) {}

    D3DXIMAGE_INFO info_;
    UINT faces_;
    const BYTE* pixels_;
};

// Whether the bytes start as a DDS file does.
bool looksLikeDds(const BYTE* data, UINT size);

// Bytes of a row (of pixels or of blocks) and the number of rows of a level of this size.
struct PackedLevelSize {
    UINT rowBytes;
    UINT rows;
};
PackedLevelSize packedLevelSize(D3DFORMAT format, UINT width, UINT height);

// The header of a DDS file of these levels and faces; nothing for a format DDS cannot name here.
std::optional<std::array<BYTE, ddsHeaderSize>> ddsHeader(D3DFORMAT format, UINT width, UINT height, UINT levels,
                                                         bool cube);

} // namespace d3dximage
