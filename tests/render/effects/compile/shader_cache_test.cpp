// The shader cache file: the record layout byte by byte, the walk over damaged files, and the writes
// (one append, a short append cut back, an append refused the file, a record removed, the file
// emptied). Appends behind a damaged tail are in shader_cache_damage_test.cpp.

#include "platform/win32/file_api.h"
#include "render/effects/compile/shader_cache.h"
#include "render/effects/compile/shader_cache_index.h"
#include "tests/core/log_capture.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Defines = std::vector<EffectDefine>;

// Copies the four bytes out, as the offset need not be aligned for a 32-bit read. The result is in
// the machine's byte order and nothing checks the range, so the caller asserts the size first.
std::uint32_t u32At(const Bytes& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The data goes in without the string's closing zero. A record the encoder refuses comes back
// empty rather than failing here.
Bytes record(const char* name, const Defines& defines, const std::string& data)
{
    return ShaderCache::encode(name, defines.data(), std::uint32_t(defines.size()),
                               {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
}

// An empty part adds nothing, so a refused record would silently be missing from the joined file.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The walk's record, checked against the index of the same bytes, which must point at the same one.
std::optional<ShaderCache::Record> find(const Bytes& file, const char* name, const Defines& defines)
{
    // Looks the record up twice, by the walk and through a fresh index of the same bytes, so each
    // test that uses this helper also checks that the two agree on presence, offset and data size.
    const auto found = ShaderCache::find(file, name, defines.data(), std::uint32_t(defines.size()));
    const auto indexed =
        ShaderCache::Index(file).locate(ShaderCache::keyOf(name, defines.data(), std::uint32_t(defines.size())));
    EXPECT_EQ(indexed.has_value(), found.has_value()) << name;
    if (found && indexed) {
        EXPECT_EQ(indexed->offset, found->offset) << name;
        EXPECT_EQ(indexed->dataSize, found->data.size()) << name;
    }
    return found;
}

TEST(ShaderCacheRecord, LaysOutEveryField)
{
    // A header is 128 bytes of name, 16 defines of 8 bytes each (128 more), the define count and
    // the data size: 264 bytes, with the data right behind.
    const Bytes bytes = record("lit+INSTANCING", {{0, 2}, {3, 1}}, "abc");
    ASSERT_EQ(bytes.size(), 264u + 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "lit+INSTANCING");
    for (std::size_t i = std::strlen("lit+INSTANCING"); i < 128; ++i)
        EXPECT_EQ(bytes[i], 0) << "name byte " << i;
    EXPECT_EQ(u32At(bytes, 128), 0u);
    // Reading 32 bits here takes in the 16-bit code and the two pad bytes after it, so a pad that
    // is not zero fails the comparison too.
    EXPECT_EQ(u32At(bytes, 132), 2u); // code 2, pad 0
    EXPECT_EQ(u32At(bytes, 136), 3u);
    EXPECT_EQ(u32At(bytes, 140), 1u);
    // Two defines fill bytes 128 to 143; the other fourteen slots, 112 bytes, must be zero.
    for (std::size_t i = 144; i < 256; ++i)
        EXPECT_EQ(bytes[i], 0) << "unused define byte " << i;
    EXPECT_EQ(u32At(bytes, 256), 2u);
    EXPECT_EQ(u32At(bytes, 260), 3u);
    EXPECT_EQ(std::string(bytes.begin() + 264, bytes.end()), "abc");
}

// An empty result means refusal. A name of 128 characters would leave no room for its closing zero
// in the 128-byte field, while 127 just fits; 17 defines are one more than the slots hold.
TEST(ShaderCacheRecord, RefusesWhatDoesNotFitItsFields)
{
    EXPECT_TRUE(record(std::string(128, 'n').c_str(), {}, "x").empty());
    EXPECT_FALSE(record(std::string(127, 'n').c_str(), {}, "x").empty());
    EXPECT_TRUE(record("lit", Defines(17, EffectDefine{1, 0}), "x").empty());
}

TEST(ShaderCacheFind, MatchesTheSameNameAndDefinesOnly)
{
    Bytes first = record("lit", {{0, 2}, {3, 1}}, "first");
    // The first define has its id in bytes 128 to 131, its code in 132 and 133 and its pad in 134
    // and 135, so this spoils the pad alone and the lookup below must still hit.
    first[128 + 6] = 0xFF; // pads are not compared
    const Bytes file = join({first, record("lit", {{0, 2}}, "second"), record("plants", {{0, 2}, {3, 1}}, "third")});

    const auto hit = find(file, "lit", {{0, 2}, {3, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->offset, 0u);
    EXPECT_EQ(std::string(hit->data.begin(), hit->data.end()), "first");
    const auto fewer = find(file, "lit", {{0, 2}});
    ASSERT_TRUE(fewer);
    // The first record takes 264 header bytes and 5 of data, so the second starts at 269.
    EXPECT_EQ(fewer->offset, 264u + 5u);
    EXPECT_EQ(std::string(fewer->data.begin(), fewer->data.end()), "second");
    ASSERT_TRUE(find(file, "plants", {{0, 2}, {3, 1}}));

    // Near misses: one define too many, none at all, a different code, and a name that is just a
    // prefix of a stored one. Last comes a file without records.
    EXPECT_FALSE(find(file, "lit", {{0, 2}, {3, 1}, {5, 0}}));
    EXPECT_FALSE(find(file, "lit", {}));
    EXPECT_FALSE(find(file, "lit", {{0, 2}, {3, 2}}));
    EXPECT_FALSE(find(file, "li", {{0, 2}}));
    EXPECT_FALSE(find({}, "lit", {}));
}

struct DamageRow {
    const char* what;
    Bytes damage;
    bool walkGoesOn; // a valid record after the damage is still found (else the damage ends the file)
};

// Makes a header that claims counts it does not have. The fields are overwritten after encoding
// because the encoder would refuse 17 defines and would write the true data size. No data follows;
// the caller joins on as much as the row needs.
Bytes header(const char* name, std::uint32_t defineCount, std::uint32_t dataSize)
{
    Bytes bytes = record(name, {}, "");
    std::memcpy(bytes.data() + 256, &defineCount, 4);
    std::memcpy(bytes.data() + 260, &dataSize, 4);
    return bytes;
}

TEST(ShaderCacheFind, DamagedRecordsEndTheWalkOrNeverMatch)
{
    const Bytes truncatedHeader = header("lit", 0, 4);
    // Filling the whole name field removes its closing zero but leaves the sizes intact, so the
    // walk can still step over this record.
    Bytes noZero = record("x", {}, "data");
    std::memset(noZero.data(), 'x', 128);
    // The wrapping row: 264 + 0xFFFFFFF0 is 248 in 32 bits, which would seem to fit the 296 bytes
    // of damage. The sum has to be made wider, or the size compared with what is left. The last
    // two rows have sizes that fit, so the walk passes them and merely must not match them.
    const DamageRow rows[] = {
        {"truncated header", Bytes(truncatedHeader.begin(), truncatedHeader.begin() + 200), false},
        {"data past the end", join({header("lit", 0, 1000), Bytes(10, 1)}), false},
        {"dataSize wrapping 32 bits", join({header("lit", 0, 0xFFFFFFF0u), Bytes(32, 1)}), false},
        {"defineCount 17", join({header("lit", 17, 4), Bytes(4, 1)}), true},
        {"name without a zero", noZero, true},
    };
    const Bytes good = record("good", {{1, 1}}, "good data");
    const Bytes after = record("after", {}, "after data");
    for (const DamageRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Nothing is put behind damage that ends the file: the bytes of a following record would
        // complete the truncated header and turn the row into a different case.
        const Bytes file = row.walkGoesOn ? join({good, row.damage, after}) : join({good, row.damage});
        // When the walk stops, the end of whole records is where the damage begins: 273 here, the
        // 264 + 9 bytes of the good record.
        EXPECT_EQ(ShaderCache::wholeRecordsEnd(file), row.walkGoesOn ? file.size() : good.size());
        EXPECT_TRUE(find(file, "good", {{1, 1}}));
        EXPECT_EQ(find(file, "after", {}).has_value(), row.walkGoesOn);
        EXPECT_FALSE(find(file, "lit", {}));
        // A name compared beyond its field, or cut to 127 characters, could match the record
        // without a zero; both lengths are tried.
        EXPECT_FALSE(find(file, std::string(128, 'x').c_str(), {}));
        EXPECT_FALSE(find(file, std::string(127, 'x').c_str(), {}));
    }
}

class ShaderCacheFile : public ::testing::Test {
protected:
    std::string path() const { return folder.host("shaders.cache"); }
    Bytes contents() const
    {
        const std::string text = folder.read("shaders.cache");
        return Bytes(text.begin(), text.end());
    }

    LogCapture log;
    TempFolder folder;
};

TEST_F(ShaderCacheFile, AppendsOneRecordAfterTheOthers)
{
    const Bytes first = record("lit", {{0, 2}}, "one");
    const Bytes second = record("plants", {}, "two!");
    ASSERT_TRUE(ShaderCache::append(path().c_str(), first));
    ASSERT_TRUE(ShaderCache::append(path().c_str(), second));
    EXPECT_EQ(contents(), join({first, second}));
}

TEST_F(ShaderCacheFile, ShortAppendIsCutBackOff)
{
    const Bytes first = record("lit", {{0, 2}}, "one");
    ASSERT_TRUE(ShaderCache::append(path().c_str(), first));

    // The file may grow by 100 bytes only: the system writes part of the next record.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process, so the old one is kept to be put back. Just the soft
    // limit is lowered, which can be raised again without privileges.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // The first record is 267 bytes, so the limit is 367, while the next record needs 764: its
    // first 100 bytes fit and the rest are refused.
    limited.rlim_cur = first.size() + 100;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool appended = ShaderCache::append(path().c_str(), record("plants", {}, std::string(500, 'p')));
    // Restored before the checks, as a failed assertion would leave the function and keep the
    // limit on later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(appended);
    EXPECT_EQ(contents(), first);
    ASSERT_FALSE(log.messages().empty());
    EXPECT_EQ(log.messages().back(), "Effect: could not append to the shader cache " + path());
}

TEST_F(ShaderCacheFile, AppendCutsTheDamagedTailAWalkFound)
{
    const Bytes first = record("lit", {{0, 2}}, "one");
    const Bytes damaged = join({first, Bytes(100, 7)});
    const Bytes grown = join({damaged, record("other", {}, "since")});
    const Bytes second = record("plants", {}, "two!");
    // Where the whole records end and how long the file was when walked: 267 and 367. The second
    // number lets the append tell whether the file is still the one the walk saw.
    const ShaderCache::DamagedTail tail{first.size(), damaged.size()};
    struct Row {
        const char* what;
        Bytes file;
        Bytes expected;
        std::vector<std::string> warnings;
    };
    // In the second row the file has grown from 367 to 636 bytes since the walk. Cutting at 267
    // would then destroy another writer's record, so the append must leave everything in place and
    // go behind it, without a warning.
    const Row rows[] = {
        {"file as the walk saw it", damaged, join({first, second}),
         {"Effect: dropped 100 damaged bytes at the end of the shader cache " + path()}},
        {"file written since the walk", grown, join({grown, second}), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        folder.write("shaders.cache", std::string(row.file.begin(), row.file.end()));
        // The log is shared by both rows, so each row compares just the messages added after this
        // point.
        const std::size_t logged = log.messages().size();
        ASSERT_TRUE(ShaderCache::append(path().c_str(), second, tail));
        EXPECT_EQ(contents(), row.expected);
        const std::vector<std::string> messages = log.messages();
        EXPECT_EQ(std::vector(messages.begin() + std::ptrdiff_t(logged), messages.end()), row.warnings);
    }
}

TEST_F(ShaderCacheFile, AppendRefusedTheFileLeavesItWhole)
{
    const Bytes first = record("lit", {{0, 2}}, "one");
    folder.write("shaders.cache", std::string(first.begin(), first.end()));
    // Held as the file system's mapping holds it: others may read it, nobody may write.
    HANDLE reader = CreateFileA(path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The reader shares the file for reading but not for writing, so opening it for writing is
    // refused as long as the handle is open.
    const bool appended = ShaderCache::append(path().c_str(), record("plants", {}, "two"));
    CloseHandle(reader);

    EXPECT_FALSE(appended);
    EXPECT_EQ(contents(), first);
    ASSERT_FALSE(log.messages().empty());
    EXPECT_EQ(log.messages().back(), "Effect: could not append to the shader cache " + path());
}

TEST_F(ShaderCacheFile, RemovesOneRecordAndKeepsTheOthers)
{
    const Bytes first = record("a", {}, "1"), middle = record("b", {}, "22"), last = record("c", {}, "333");
    // A damaged tail goes with the record.
    for (const Bytes& tail : {Bytes(), Bytes(10, 7)}) {
        SCOPED_TRACE(tail.size());
        const Bytes file = join({first, middle, last, tail});
        folder.write("shaders.cache", std::string(file.begin(), file.end()));
        // The removal gets the bytes of the file and a record found in those same bytes, so its
        // offset and size fit what is on disk.
        const auto refused = find(file, "b", {});
        ASSERT_TRUE(refused);
        const std::size_t logged = log.messages().size();
        ASSERT_TRUE(ShaderCache::remove(path().c_str(), file, *refused));
        EXPECT_EQ(contents(), join({first, last}));
        // Dropping the damaged tail is logged once; removing a record from an undamaged file logs
        // nothing.
        EXPECT_EQ(log.messages().size(), logged + (tail.empty() ? 0 : 1));
    }
}

TEST_F(ShaderCacheFile, ClearEmptiesTheFile)
{
    // This text is far shorter than a header, so emptying the file cannot depend on finding
    // records in it.
    folder.write("shaders.cache", "old records");
    ShaderCache::clear(path().c_str());
    EXPECT_TRUE(contents().empty());
}

} // namespace
