#pragma once

// JPG files of 16 x 16 texels built segment by segment, in the layouts encoders write and with
// the damage of files found in the wild. Every Huffman table holds one code, "0" for the value 0,
// so each block is coded in a few zero bits and every image is a flat grey. Header-only:
// image_files.cpp, which the render tests compile too, builds its damaged JPGs from it.

#include "tests/platform/d3dx9/image/image_files.h"

#include <algorithm>
#include <string>
#include <vector>

namespace image_testing::jpg {

inline constexpr int edge = 16;

// A frame component: its id, sampling factors (horizontal << 4 | vertical) and quantization table.
struct Component {
    unsigned char id;
    unsigned char sampling;
    unsigned char quantizationTable;
};

// A scan component: its id and Huffman tables (DC << 4 | AC).
struct ScanComponent {
    unsigned char id;
    unsigned char tables;
};

inline const std::vector<Component> ycbcr420 = {{1, 0x22, 0}, {2, 0x11, 1}, {3, 0x11, 1}};
inline const std::vector<Component> ycbcr444 = {{1, 0x11, 0}, {2, 0x11, 1}, {3, 0x11, 1}};
inline const std::vector<ScanComponent> ycbcrScan = {{1, 0x00}, {2, 0x11}, {3, 0x11}};

inline constexpr unsigned char baselineFrame = 0xC0;
inline constexpr unsigned char extendedFrame = 0xC1;
inline constexpr unsigned char progressiveFrame = 0xC2;

inline const std::string startOfImage = "\xFF\xD8";
inline const std::string endOfImage = "\xFF\xD9";

// A marker and its segment, whose length counts itself.
inline std::string segment(unsigned char code, const std::string& body)
{
    const std::size_t length = body.size() + 2;
    return std::string{'\xFF', char(code), char(length >> 8), char(length & 0xFF)} + body;
}

inline std::string jfif()
{
    return segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
}

// Quantization tables in the slots, of 8-bit values or, as encoders write tables that hold
// values above 255, of 16-bit ones.
inline std::string quantizationTables(const std::vector<int>& slots, bool sixteenBits = false)
{
    std::string values;
    for (int i = 0; i < 64; ++i)
        values += sixteenBits ? std::string("\x01\x2C") : std::string("\x10");
    std::string body;
    for (int slot : slots)
        body += char((sixteenBits ? 0x10 : 0) | slot) + values;
    return segment(0xDB, body);
}

// Huffman tables by class and slot (class << 4 | slot: 0x00 DC 0, 0x11 AC 1), each of one code
// of one bit for the value 0: the counts of codes of each length from 1 to 16 bits, then the value.
inline std::string huffmanTables(const std::vector<int>& tables)
{
    std::string body;
    for (int table : tables)
        body += char(table) + std::string(1, '\1') + std::string(15, '\0') + '\0';
    return segment(0xC4, body);
}

inline std::string frame(unsigned char code, const std::vector<Component>& components)
{
    std::string body{8, 0, char(edge), 0, char(edge), char(components.size())};
    for (const Component& c : components)
        body += std::string{char(c.id), char(c.sampling), char(c.quantizationTable)};
    return segment(code, body);
}

// A scan's coding: spectral selection and successive approximation, and the bits of each block.
struct Coding {
    unsigned char spectralStart;
    unsigned char spectralEnd;
    unsigned char approximation; // high << 4 | low
    int bitsPerBlock;
};

inline constexpr Coding sequential{0, 63, 0, 2}; // DC difference 0, end of block
inline constexpr Coding firstDc{0, 0, 0x01, 1};  // DC difference 0, point transform 1
inline constexpr Coding refineDc{0, 0, 0x10, 1}; // one correction bit
inline constexpr Coding firstAc{1, 63, 0, 1};    // end of band

// How a scan's blocks are grouped: one component alone is coded block by block over its own
// size, several together in the frame's MCUs, with as many blocks of each as its sampling factors.
struct ScanLayout {
    int mcus;
    int blocksPerMcu;
};

inline ScanLayout layoutOf(const std::vector<Component>& frameComponents, const std::vector<ScanComponent>& components)
{
    int maxH = 1, maxV = 1;
    for (const Component& c : frameComponents) {
        maxH = std::max(maxH, c.sampling >> 4);
        maxV = std::max(maxV, c.sampling & 0x0F);
    }
    ScanLayout layout{((edge + 8 * maxH - 1) / (8 * maxH)) * ((edge + 8 * maxV - 1) / (8 * maxV)), 0};
    for (const ScanComponent& named : components) {
        for (const Component& c : frameComponents) {
            const int h = c.sampling >> 4, v = c.sampling & 0x0F;
            if (c.id != named.id)
                continue;
            if (components.size() == 1)
                return {(((edge * h + maxH - 1) / maxH + 7) / 8) * (((edge * v + maxV - 1) / maxV + 7) / 8), 1};
            layout.blocksPerMcu += h * v;
        }
    }
    return layout;
}

// The scan's segment and its entropy-coded data: zero bits padded with ones to whole bytes, with
// a restart marker after every restartInterval MCUs when it is not 0.
inline std::string scan(const std::vector<Component>& frameComponents, const std::vector<ScanComponent>& components,
                        const Coding& coding, int restartInterval = 0)
{
    std::string body(1, char(components.size()));
    for (const ScanComponent& c : components)
        body += std::string{char(c.id), char(c.tables)};
    body += std::string{char(coding.spectralStart), char(coding.spectralEnd), char(coding.approximation)};
    const ScanLayout layout = layoutOf(frameComponents, components);
    const int perInterval = restartInterval == 0 ? layout.mcus : restartInterval;
    std::string data;
    for (int first = 0; first < layout.mcus; first += perInterval) {
        if (first > 0)
            data += std::string{'\xFF', char(0xD0 + (first / perInterval - 1) % 8)};
        const int bits = std::min(perInterval, layout.mcus - first) * layout.blocksPerMcu * coding.bitsPerBlock;
        data += std::string(std::size_t(bits / 8), '\0');
        if (bits % 8 != 0)
            data += char(0xFF >> (bits % 8));
    }
    return segment(0xDA, body) + data;
}

// A baseline image: tables, the frame and one scan of its components.
inline std::string baseline(const std::vector<Component>& frameComponents = ycbcr420,
                            const std::vector<ScanComponent>& scanComponents = ycbcrScan,
                            const std::string& tables = quantizationTables({0, 1}) +
                                                        huffmanTables({0x00, 0x10, 0x01, 0x11}))
{
    return startOfImage + jfif() + tables + frame(baselineFrame, frameComponents) +
           scan(frameComponents, scanComponents, sequential) + endOfImage;
}

// A progressive image as encoders write it: the tables each scan needs defined just before it,
// the DC coefficients first at half precision (luminance, then both chroma components), then
// each component's AC band, then the DC coefficients' last bit; with restart markers after every
// restartInterval MCUs when it is not 0.
inline std::string progressive(int restartInterval = 0, bool acTableOfChroma = true)
{
    const std::vector<Component>& frameComponents = ycbcr420;
    const auto scanOf = [&](const std::vector<ScanComponent>& components, const Coding& coding) {
        return scan(frameComponents, components, coding, restartInterval);
    };
    const std::string restarts =
        restartInterval == 0 ? std::string() : segment(0xDD, std::string{0, char(restartInterval)});
    return startOfImage + jfif() + quantizationTables({0}) + frame(progressiveFrame, frameComponents) + restarts +
           huffmanTables({0x00}) + scanOf({{1, 0x00}}, firstDc) + quantizationTables({1}) + huffmanTables({0x01}) +
           scanOf({{2, 0x10}, {3, 0x10}}, firstDc) + huffmanTables({0x10}) + scanOf({{1, 0x00}}, firstAc) +
           (acTableOfChroma ? huffmanTables({0x11}) : std::string()) + scanOf({{2, 0x01}}, firstAc) +
           scanOf({{3, 0x01}}, firstAc) + scanOf(ycbcrScan, refineDc) + endOfImage;
}

// A baseline image with a restart marker after each of its four MCUs but the last.
inline std::string withRestartIntervals()
{
    return startOfImage + quantizationTables({0, 1}) + huffmanTables({0x00, 0x10, 0x01, 0x11}) +
           segment(0xDD, std::string("\0\1", 2)) + frame(baselineFrame, ycbcr444) +
           scan(ycbcr444, ycbcrScan, sequential, 1) + endOfImage;
}

// Images of the layouts encoders write, all of which load as a flat grey.
inline std::vector<NamedFile> honestJpgs()
{
    const std::string tables = quantizationTables({0, 1}) + huffmanTables({0x00, 0x10, 0x01, 0x11});
    const std::string exif = segment(0xE1, std::string("Exif\0\0MM\0*\0\0\0\x08\0\0", 16));
    const std::string comment = segment(0xFE, "made by hand");
    const std::string fill(3, '\xFF');
    const std::vector<Component> cmyk = {{1, 0x11, 0}, {2, 0x11, 0}, {3, 0x11, 0}, {4, 0x11, 0}};
    const std::string adobe = segment(0xEE, std::string("Adobe\0\x64\0\0\0\0\0", 12));
    return {
        {"baseline-420.jpg", baseline()},
        {"tables-after-frame.jpg", startOfImage + frame(baselineFrame, ycbcr420) + tables +
                                       scan(ycbcr420, ycbcrScan, sequential) + endOfImage},
        {"app-segments-comment-and-fill-bytes.jpg",
         startOfImage + jfif() + exif + comment + tables + fill + frame(baselineFrame, ycbcr420) + fill +
             scan(ycbcr420, ycbcrScan, sequential) + fill + endOfImage},
        {"restart-intervals.jpg", withRestartIntervals()},
        {"16-bit-quantization-tables.jpg", startOfImage + quantizationTables({0, 1}, true) +
                                               huffmanTables({0x00, 0x10, 0x01, 0x11}) +
                                               frame(extendedFrame, ycbcr420) +
                                               scan(ycbcr420, ycbcrScan, sequential) + endOfImage},
        {"grey.jpg", baseline({{1, 0x11, 0}}, {{1, 0x00}})},
        {"cmyk-adobe.jpg", startOfImage + adobe + quantizationTables({0}) + huffmanTables({0x00, 0x10}) +
                               frame(baselineFrame, cmyk) +
                               scan(cmyk, {{1, 0x00}, {2, 0x00}, {3, 0x00}, {4, 0x00}}, sequential) + endOfImage},
        {"progressive-tables-between-scans.jpg", progressive()},
        {"progressive-restart-intervals.jpg", progressive(1)},
    };
}

// Images whose tables, frame or scans do not make the image the frame states: the decoder would
// read tables or coefficients from memory no file wrote.
inline std::vector<NamedFile> damagedJpgs()
{
    const std::vector<Component> chromaInTable2 = {{1, 0x22, 0}, {2, 0x11, 2}, {3, 0x11, 2}};
    // The AC band of the last component is coded, but never its DC coefficients, whose first scan
    // also clears the rest.
    const std::string withoutFirstDc = startOfImage + quantizationTables({0, 1}) +
                                       huffmanTables({0x00, 0x10, 0x01, 0x11}) + frame(progressiveFrame, ycbcr420) +
                                       scan(ycbcr420, {{1, 0x00}, {2, 0x10}}, firstDc) +
                                       scan(ycbcr420, {{3, 0x01}}, firstAc) + endOfImage;
    // The decoder ends a scan at a restart boundary without a restart marker.
    std::string restartMarkerMissing = withRestartIntervals();
    restartMarkerMissing.erase(restartMarkerMissing.find("\xFF\xD0", restartMarkerMissing.find("\xFF\xDA")), 2);
    std::string lastIntervalMissing = withRestartIntervals();
    lastIntervalMissing.erase(lastIntervalMissing.find("\xFF\xD2", lastIntervalMissing.find("\xFF\xDA")), 3);
    return {
        {"quantization-table-undefined.jpg", baseline(chromaInTable2)},
        {"huffman-table-undefined.jpg", baseline(ycbcr420, {{1, 0x00}, {2, 0x22}, {3, 0x22}})},
        {"progressive-ac-huffman-table-undefined.jpg", progressive(0, false)},
        {"scan-names-a-component-not-in-frame.jpg", baseline(ycbcr420, {{1, 0x00}, {2, 0x11}, {4, 0x11}})},
        {"sampling-factor-0.jpg", baseline({{1, 0x20, 0}, {2, 0x11, 1}, {3, 0x11, 1}})},
        {"sampling-factor-5.jpg", baseline({{1, 0x51, 0}, {2, 0x11, 1}, {3, 0x11, 1}})},
        {"frame-without-components.jpg", baseline({}, {{1, 0x00}})},
        {"component-never-scanned.jpg", baseline(ycbcr420, {{1, 0x00}, {2, 0x11}})},
        {"progressive-component-without-dc-scan.jpg", withoutFirstDc},
        {"restart-marker-missing.jpg", restartMarkerMissing},
        {"last-restart-interval-missing.jpg", lastIntervalMissing},
    };
}

} // namespace image_testing::jpg
