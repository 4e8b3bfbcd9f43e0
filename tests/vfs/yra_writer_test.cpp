// What the writers decide: raw or compressed, the progress events, and the
// input they refuse rather than write a wrong archive.

#include "tests/vfs/archive_test_support.h"
#include "vfs/archive_yra1.h"
#include "vfs/archive_yra2.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <variant>
#include <vector>

namespace {

using archive_test::ArchiveFolder;
using archive_test::filesOf;
using archive_test::randomBytes;
using archive_test::StringFile;
using VFS::FileRef;

// Records every event with its data: a name, a number or nothing.
class RecordingListener : public VFS::BuildListener {
public:
    using Data = std::variant<std::monostate, std::string, std::uint32_t>;

    // The event's name alone tells what data points to: three events carry a 32-bit number, and
    // other data is read as NUL-terminated text. A new event with a number must be added to this
    // condition, or its bytes would be read as a string.
    void notify(const char* event, const void* data) override
    {
        const std::string name = event;
        // Stays std::monostate when the event comes without data.
        Data value;
        if (data && (name == "DIR_FINISHED" || name == "DATA_SIZE" || name == "DATA_CSIZE"))
            value = *static_cast<const std::uint32_t*>(data);
        else if (data)
            value = std::string(static_cast<const char*>(data));
        events.emplace_back(name, value);
    }

    // The value of every event of this name, in order.
    std::vector<Data> valuesOf(const std::string& event) const
    {
        std::vector<Data> values;
        for (const auto& [name, value] : events) {
            if (name == event)
                values.push_back(value);
        }
        return values;
    }

    std::vector<std::pair<std::string, Data>> events;
};

// The files are listed here in the opposite order to the one expected, because the map passed to
// the writer sorts them by key.
TEST(YRA2Writer, EventsInTheirOrderWithTheirData)
{
    ArchiveFolder folder;
    RecordingListener listener;
    VFS::ArchiveYRA2::write(folder.path("a"), filesOf({{"full.txt", std::string(1000, 'f')}, {"empty.txt", ""}}),
                            &listener);
    using D = RecordingListener::Data;
    // The second value belongs to full.txt. The compressed size depends on the compressor, so it
    // is taken from the run and only required to show that compression took place.
    const std::uint32_t csize = std::get<std::uint32_t>(listener.valuesOf("DATA_CSIZE").at(1));
    EXPECT_GT(csize, 0u);
    // DIR_FINISHED carries the size of the directory: 22 bytes for empty.txt and 21 for full.txt,
    // 43 in all. DATA_FINISHED comes with a name after each file and once more without data when
    // the archive is complete.
    const std::vector<std::pair<std::string, D>> expected = {
        {"DIR_STARTED", D{}},
        {"DIR", D{"empty.txt"}},
        {"DIR", D{"full.txt"}},
        {"DIR_FINISHED", D{std::uint32_t{(1 + 9 + 12) + (1 + 8 + 12)}}},
        {"DATA_STARTED", D{}},
        {"DATA_NAME", D{"empty.txt"}},
        {"DATA_SIZE", D{0u}},
        {"DATA_CSIZE", D{0u}},
        {"DATA_FINISHED", D{"empty.txt"}},
        {"DATA_NAME", D{"full.txt"}},
        {"DATA_SIZE", D{1000u}},
        {"DATA_CSIZE", D{csize}},
        {"DATA_FINISHED", D{"full.txt"}},
        {"DATA_FINISHED", D{}},
    };
    EXPECT_EQ(listener.events, expected);
}

TEST(YRA2Writer, CompressesOnlyWhatSavesMoreThanThirtyPerCent)
{
    // The cases lie on both sides of the limit: content too short or too random to gain enough,
    // and a run of one byte that shrinks well.
    const struct {
        const char* what;
        std::string content;
        bool compressed;
    } cases[] = {
        {"one byte", "a", false},
        {"two bytes", "aa", false},
        {"a hundred alike bytes", std::string(100, 'a'), true},
        {"a hundred random bytes", randomBytes(100), false},
        {"a megabyte of noise", randomBytes(1 << 20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveFolder folder;
        RecordingListener listener;
        VFS::ArchiveYRA2::write(folder.path("a"), filesOf({{"f", c.content}}), &listener);
        // A compressed size of 0 reports that the file was stored raw.
        const std::uint32_t csize = std::get<std::uint32_t>(listener.valuesOf("DATA_CSIZE").at(0));
        EXPECT_EQ(csize != 0, c.compressed);
        if (csize != 0) {
            // For the hundred alike bytes the limit is 100 * 7 / 10 = 70, so at most 69 compressed
            // bytes pass.
            EXPECT_LT(csize, c.content.size() * 7 / 10);
        }
        // Header, one entry of 1 + 1 + 12 bytes, then the block.
        EXPECT_EQ(folder.read("a").size(), 13 + 14 + (csize != 0 ? csize : c.content.size()));
    }
}

TEST(YRA1Writer, SendsNoEvents)
{
    ArchiveFolder folder;
    RecordingListener listener;
    VFS::ArchiveYRA1::getInterface().build(folder.path("a"), filesOf({{"a.txt", "abc"}, {"b.txt", ""}}), &listener);
    EXPECT_TRUE(listener.events.empty());
    // The header takes 9 bytes, the two entries 10 + 5 each, and the data 3 + 0, which makes 42.
    EXPECT_EQ(folder.read("a").size(), 42u);
}

TEST(YRAWriters, ReleaseEveryFileTheyRead)
{
    for (VFS::ArchiveInterface* type : {&VFS::ArchiveYRA1::getInterface(), &VFS::ArchiveYRA2::getInterface()}) {
        SCOPED_TRACE(type->getTypeName());
        ArchiveFolder folder;
        // The plain pointer gives access to the release counter, which a FileRef to the base class
        // does not offer.
        auto* file = new StringFile(std::string(5000, 'r'));
        // Keeps the file alive after build has returned and its map is gone, so the counter can
        // still be read.
        const FileRef held(file);
        type->build(folder.path("a"), {{"r.bin", held}}, nullptr);
        // Exactly one release is expected: none would leave the file's data held, and a second
        // would have no read to match it.
        EXPECT_EQ(file->releases, 1);
    }
}

// A NUL byte ends the text of a stored name; the rest of the name's bytes are zero.
TEST(YRAWriters, StoreANameUpToItsFirstNulByte)
{
    // The length is given explicitly because a string made from the bare literal would end at the
    // NUL.
    const std::string key("a\0b", 3);
    // The stored name keeps its length of three bytes, but the b after the NUL has become zero.
    const std::string stored("a\0\0", 3);
    for (VFS::ArchiveInterface* type : {&VFS::ArchiveYRA1::getInterface(), &VFS::ArchiveYRA2::getInterface()}) {
        SCOPED_TRACE(type->getTypeName());
        ArchiveFolder folder;
        type->build(folder.path("a"), filesOf({{key, "x"}}), nullptr);
        VFS::VFSManager manager;
        // Mounted by type name, so that only the format just written is tried.
        ASSERT_TRUE(manager.mount(type->getTypeName(), folder.path("a")));
        EXPECT_TRUE(VFS::VFSManager::getFile(stored, VFS::VFSManager::kByPath));
        EXPECT_FALSE(VFS::VFSManager::getFile(key, VFS::VFSManager::kByPath));
    }
}

// Input the formats cannot hold is refused before anything is written; data
// that cannot be had ends the write. Either way an older archive at the path
// stays as it was, and no temporary file is left beside it.
TEST(YRAWriters, LeaveNoWrongArchiveBehind)
{
    // The two sizes past 4 GiB add up to 0x100000010, too much for 32 bits even before header and
    // directory; they are only stated, so the test needs no such data. In the short-data cases
    // file "a" is sound and comes first, so the write fails at the second file, after data has
    // already been copied.
    const struct {
        const char* what;
        VFS::ArchiveInterface& type;
        std::vector<std::pair<std::string, FileRef>> files;
    } cases[] = {
        {"yra1 name of 65,536 bytes", VFS::ArchiveYRA1::getInterface(),
         {{std::string(65536, 'n'), FileRef(new StringFile("x"))}}},
        {"yra1 past 4 GiB", VFS::ArchiveYRA1::getInterface(),
         {{"a", FileRef(new StringFile("", 0xFFFFFFF0))}, {"b", FileRef(new StringFile("", 0x20))}}},
        {"yra2 past 4 GiB", VFS::ArchiveYRA2::getInterface(),
         {{"a", FileRef(new StringFile("", 0xFFFFFFF0))}, {"b", FileRef(new StringFile("", 0x20))}}},
        {"yra1 data shorter than its size", VFS::ArchiveYRA1::getInterface(),
         {{"a", FileRef(new StringFile("abc"))}, {"b", FileRef(new StringFile("abc", 4))}}},
        {"yra2 data shorter than its size", VFS::ArchiveYRA2::getInterface(),
         {{"a", FileRef(new StringFile("abc"))}, {"b", FileRef(new StringFile("abc", 4))}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveFolder folder;
        // The older archive lies at the very path the writer is given, so any early replacement
        // would show.
        folder.write("a", "an older archive");
        // The yra1 writer sends no events, so for it the closing check holds because the list is
        // empty.
        RecordingListener listener;
        // The cases keep their files in a vector; the map that build takes is made from it here,
        // which also puts them in key order.
        c.type.build(folder.path("a"), std::map<std::string, FileRef>(c.files.begin(), c.files.end()), &listener);
        EXPECT_EQ(folder.read("a"), "an older archive");
        // With the older archive as the only name in the folder, no temporary file can have
        // remained.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a"});
        // The closing event comes only with a complete archive.
        EXPECT_TRUE(listener.valuesOf("DATA_FINISHED").empty() ||
                    listener.valuesOf("DATA_FINISHED").back() != RecordingListener::Data{});
    }
}

// 65535 is the largest length that 16 bits hold, one byte less than the name refused in the test
// above.
TEST(YRA1Writer, AcceptsANameOf65535Bytes)
{
    const std::string longest(65535, 'n');
    ArchiveFolder folder;
    VFS::ArchiveYRA1::write(folder.path("a"), filesOf({{longest, "x"}}), nullptr);
    VFS::VFSManager manager;
    ASSERT_TRUE(manager.mount("yra1", folder.path("a")));
    EXPECT_TRUE(VFS::VFSManager::getFile(longest, VFS::VFSManager::kByPath));
}

} // namespace
