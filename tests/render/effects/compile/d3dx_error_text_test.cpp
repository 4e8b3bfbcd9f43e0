// The text of a D3DX error buffer for a log line: the line ends that close it are cut off, and
// nothing else.

#include "render/effects/compile/d3dx_error_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

struct ErrorTextRow {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string buffer; // the buffer's bytes
    const char* logged;
};

// The s suffix keeps the zero and the bytes behind it, which a plain literal would lose on
// becoming a std::string. The text ends at the first zero and is trimmed after that:
// BytesAfterTheZero loses its garbage, then the line feed before the zero. NoLineEnd keeps its
// closing space.
const ErrorTextRow errorTextRows[] = {
    {"LineFeedAtTheEnd", "fx(3): error X3000: syntax error\n\0"s, "fx(3): error X3000: syntax error"},
    {"CarriageReturnAndLineFeedAtTheEnd", "fx(3): error\r\n\0"s, "fx(3): error"},
    {"SeveralLineEnds", "fx(3): error\n\r\n\n\0"s, "fx(3): error"},
    {"InnerLineFeedsStay", "fx(3): error\nfx(4): error\n\0"s, "fx(3): error\nfx(4): error"},
    {"NoLineEnd", "fx(3): error \0"s, "fx(3): error "},
    {"OnlyALineFeed", "\n\0"s, ""},
    {"BytesAfterTheZero", "fx(3): error\n\0garbage\n"s, "fx(3): error"},
    {"NoZeroByte", "fx(3): error\n"s, "fx(3): error"},
};

class D3DXErrorText : public testing::TestWithParam<ErrorTextRow> {};

TEST_P(D3DXErrorText, LosesItsClosingLineEndsOnly)
{
    const std::string& bytes = GetParam().buffer;
    ID3DXBuffer* buffer = nullptr;
    // Sized without the string's own terminator, so in NoZeroByte the end of the text has to come
    // from the buffer's size.
    ASSERT_EQ(D3DXCreateBuffer(DWORD(bytes.size()), &buffer), D3D_OK);
    std::memcpy(buffer->GetBufferPointer(), bytes.data(), bytes.size());
    EXPECT_EQ(d3dxErrorText(buffer), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Buffers, D3DXErrorText, testing::ValuesIn(errorTextRows),
                         [](const testing::TestParamInfo<ErrorTextRow>& info) { return std::string(info.param.name); });

TEST(D3DXErrorTextWithoutBuffer, SaysThereIsNone)
{
    EXPECT_EQ(d3dxErrorText(nullptr), "No D3DX error message.");
}

} // namespace
