/*
 * Checks DataChunk, a cursor over a run of bytes, by reading lines, counted bytes and delimited
 * fields. Reader owns the text that a chunk points at; some tests have the chunk allocate a buffer
 * instead. The calls in a test share one cursor, so their order matters: an expected result holds
 * just from the position that the earlier calls left.
 */
#include "core/data_chunk_reader.h"

#include "platform/alloc/velmet_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A reader over the bytes of a text (which may hold zero bytes).
class Reader {
public:
    explicit Reader(std::string text) : bytes(std::move(text)), chunk(data(), static_cast<std::uint32_t>(bytes.size())) {}
    DataChunk& operator*() { return chunk; }
    DataChunk* operator->() { return &chunk; }

private:
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }
    // Must stay declared before `chunk`: members are built in this order, and the chunk's
    // constructor is given the address and size of these bytes.
    std::string bytes;
    DataChunk chunk;
};

std::vector<std::string> allLines(DataChunk& chunk, bool trim)
{
    std::vector<std::string> lines;
    // Ends because eof() turns true once the last line is taken: "abc\nd\n" gives two lines, with
    // no empty third after the final line end.
    while (!chunk.eof())
        lines.push_back(chunk.readLine(trim));
    return lines;
}

TEST(DataChunk, LinesWithEveryKindOfLineEnd)
{
    using Lines = std::vector<std::string>;
    // A line holds at most 511 characters, so in the last case the 'b' that would be the 512th
    // starts the next line. The zero-byte case passes its length of 8, since a plain literal would
    // stop at the zero; the "cd" behind the zero is dropped with its line, and reading resumes at
    // "ef".
    const struct {
        const char* what;
        std::string text;
        bool trim;
        Lines lines;
    } cases[] = {
        {"LF", "abc\nd\n", false, {"abc", "d"}},
        {"no final line end", "abc\nd", false, {"abc", "d"}},
        {"CR LF keeps the CR", "ab\r\ncd\r\n", false, {"ab\r", "cd\r"}},
        {"CR LF trimmed", "ab\r\ncd\r\n", true, {"ab", "cd"}},
        {"blanks and TABs trimmed", " \tx\r\n", true, {"x"}},
        {"empty lines", "\n\nz", false, {"", "", "z"}},
        {"a zero byte ends the text", std::string("ab\0cd\nef", 8), false, {"ab", "ef"}},
        {"a long line goes on as the next", std::string(511, 'a') + "bc\n", false, {std::string(511, 'a'), "bc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reader reader(c.text);
        EXPECT_EQ(allLines(*reader, c.trim), c.lines);
    }
}

TEST(DataChunk, ReadLineLeavesTheCursorOnTheNextLine)
{
    Reader reader("abc\nd");
    EXPECT_EQ(reader->readLine(false), "abc");
    char next = 0;
    EXPECT_EQ(reader->read(&next, 1), 1u);
    EXPECT_EQ(next, 'd');
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->readLine(false), "");
}

TEST(DataChunk, ReadCopiesWhatIsLeft)
{
    Reader reader("0123456");
    reader->seek(3);
    char out[10] = {};
    EXPECT_EQ(reader->read(out, 10), 4u);
    EXPECT_EQ(std::string(out, 4), "3456");
    EXPECT_EQ(reader->read(out, 10), 0u);

    reader->seek(reader->size() + 1);
    EXPECT_TRUE(reader->eof()) << "a seek past the size is ignored";
    reader->seek(reader->size());
    EXPECT_TRUE(reader->eof());
    reader->seek(0);
    reader->skip(100);
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->read(out, 1), 0u);
}

TEST(DataChunk, FieldsUpToADelimiter)
{
    Reader reader("ab;c,def");
    char field[16] = {};
    // The delimiter is taken but not counted: this call returns 2 and moves past the ';', so
    // skipUntil then counts just the 'c' before the comma.
    EXPECT_EQ(reader->readUntil(field, 16, ",;"), 2u);
    EXPECT_EQ(std::string(field, 2), "ab");
    EXPECT_EQ(reader->skipUntil(",;"), 1u);
    EXPECT_EQ(reader->readUntil(field, 16, ",;"), 3u) << "the last field ends at the end";
    EXPECT_EQ(std::string(field, 3), "def");
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->readUntil(field, 16, ",;"), 0u);
}

TEST(DataChunk, AFieldLongerThanTheLimitLosesNoByte)
{
    Reader reader("abcdef;g");
    char field[4] = {};
    // The limit ends this read inside the field, with no room kept for a closing zero; the next
    // call resumes at 'e'.
    EXPECT_EQ(reader->readUntil(field, 4, ";"), 4u);
    EXPECT_EQ(std::string(field, 4), "abcd");
    EXPECT_EQ(reader->readUntil(field, 4, ";"), 2u);
    EXPECT_EQ(std::string(field, 2), "ef");
}

TEST(DataChunk, FindFirstOf)
{
    const char text[] = "ab,c";
    EXPECT_EQ(DataChunk::findFirstOf(4, text, ",;"), 2u);
    EXPECT_EQ(DataChunk::findFirstOf(0, text, ","), 0u);
    EXPECT_EQ(DataChunk::findFirstOf(4, text, ""), 4u);
    EXPECT_EQ(DataChunk::findFirstOf(2, text, ","), 2u) << "looks at length bytes only";
}

TEST(DataChunk, AllocateAddsATrailingZeroAndReleaseEmpties)
{
    DataChunk chunk;
    EXPECT_TRUE(chunk.eof());
    std::uint8_t* first = chunk.allocate(3, "xyz");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[3], 0);
    EXPECT_EQ(chunk.toString(), "xyz");
    EXPECT_EQ(chunk.readLine(false), "xyz");

    // The source string is gone after this statement, so the check below needs allocate to have
    // copied the bytes, inner zeros included.
    ASSERT_NE(chunk.allocate(4, std::string("a\0b\0", 4).data()), nullptr) << "replaces the first buffer";
    EXPECT_EQ(chunk.toString(), std::string("a\0b\0", 4));

    chunk.release();
    EXPECT_EQ(chunk.data(), nullptr);
    EXPECT_EQ(chunk.size(), 0u);
    EXPECT_TRUE(chunk.eof());
    char out = 0;
    EXPECT_EQ(chunk.read(&out, 1), 0u);
    EXPECT_EQ(chunk.toString(), "");
}

TEST(DataChunk, FailedAllocationLeavesAnEmptyChunk)
{
    DataChunk chunk;
    chunk.allocate(2, "ab");
    {
        velmet_test::ScopedAllocationFailure failing(0);
        EXPECT_EQ(chunk.allocate(8, nullptr), nullptr);
    }
    EXPECT_EQ(chunk.size(), 0u);
    EXPECT_TRUE(chunk.eof());
    // One more byte for the trailing zero would wrap this size round to 0 in 32 bits, so the
    // request has to fail.
    EXPECT_EQ(chunk.allocate(0xFFFFFFFFu, nullptr), nullptr);
}

TEST(DataChunk, ReleaseLetsGoOfTheCallersBytesWithoutFreeingThem)
{
    Reader reader("abc");
    reader->release();
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->size(), 0u);
}

} // namespace
