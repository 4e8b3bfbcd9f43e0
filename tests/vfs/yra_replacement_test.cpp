// A writer that fails half-way leaves the archive already at its path byte
// for byte as it was and no temporary file beside it; one that succeeds
// replaces the archive.

#include "platform/alloc/velmet_test.h"
#include "platform/win32/win32_test.h"
#include "tests/platform/win32/file_size_limit.h"
#include "tests/vfs/archive_test_support.h"
#include "vfs/archive_yra1.h"
#include "vfs/archive_yra2.h"
#include "vfs/vfs_manager.h"

#include <gtest/gtest.h>

namespace {

using archive_test::ArchiveFolder;
using archive_test::contentOf;
using archive_test::FileMap;
using archive_test::filesOf;
using archive_test::randomBytes;
using VFS::FileRef;

// A file whose reads run out of memory: the first allocation of each read fails.
class OutOfMemoryRead : public VFS::File {
public:
    explicit OutOfMemoryRead(FileRef inner) : File("memory"), inner(std::move(inner)) {}

    std::uint32_t getSize() override { return inner->getSize(); }
    const void* getData(std::uint32_t offset, std::uint32_t length) override
    {
        const velmet_test::ScopedAllocationFailure noMemory(0);
        return inner->getData(offset, length);
    }
    void release() override { inner->release(); }

private:
    FileRef inner;
};

class ArchiveReplacement : public ::testing::TestWithParam<VFS::ArchiveInterface*> {
protected:
    ArchiveReplacement()
    {
        type().build(folder.path("a"), filesOf({{"old.txt", "the older archive"}}), nullptr);
        older = folder.read("a");
    }

    VFS::ArchiveInterface& type() const { return *GetParam(); }

    // Several files: one that compresses well, noise, an empty one.
    static FileMap sources()
    {
        return filesOf({{"alike.txt", std::string(20000, 'a')}, {"empty.txt", ""}, {"noise.bin", randomBytes(70000)}});
    }

    void expectOlderArchiveKept() const
    {
        EXPECT_EQ(folder.read("a"), older);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a"});
    }

    // The archive at the path mounts and holds exactly the sources.
    void expectReplaced(const FileMap& files) const
    {
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a"});
        VFS::VFSManager manager;
        ASSERT_TRUE(manager.mount(type().getTypeName(), folder.path("a")));
        EXPECT_FALSE(VFS::VFSManager::getFile("old.txt", VFS::VFSManager::kByPath));
        for (const auto& [key, file] : files) {
            const FileRef stored = VFS::VFSManager::getFile(key, VFS::VFSManager::kByPath);
            ASSERT_TRUE(stored) << key;
            EXPECT_EQ(contentOf(*stored), contentOf(*file)) << key;
        }
    }

    ArchiveFolder folder;
    std::string older;
};

TEST_P(ArchiveReplacement, ASuccessfulWriteReplacesTheOlderArchive)
{
    const FileMap files = sources();
    type().build(folder.path("a"), files, nullptr);
    expectReplaced(files);
}

// Every call that maps or grows the new archive fails in turn, until the
// write needs no more of them and succeeds.
TEST_P(ArchiveReplacement, AMappingThatFailsAtAnyPointKeepsTheOlderArchive)
{
    const FileMap files = sources();
    long failingCall = 0;
    for (;; ++failingCall) {
        SCOPED_TRACE(failingCall);
        {
            const win32_test::ScopedMappingFailure failure(failingCall);
            type().build(folder.path("a"), files, nullptr);
        }
        if (folder.read("a") != older)
            break;
        expectOlderArchiveKept();
        ASSERT_LT(failingCall, 100);
    }
    // The directory, the header, the blocks: more than one place could fail.
    EXPECT_GE(failingCall, 3);
    expectReplaced(files);
}

TEST_P(ArchiveReplacement, ADiskThatFillsUpKeepsTheOlderArchive)
{
    {
        const FileSizeLimit diskFull(32768);
        type().build(folder.path("a"), sources(), nullptr);
    }
    expectOlderArchiveKept();
}

// A source that is itself a compressed entry of a mounted archive, whose read
// finds no memory for the inflated bytes.
TEST_P(ArchiveReplacement, ASourceReadThatRunsOutOfMemoryKeepsTheOlderArchive)
{
    VFS::ArchiveYRA2::write(folder.path("source"), filesOf({{"packed.txt", std::string(5000, 'p')}}), nullptr);
    VFS::VFSManager manager;
    ASSERT_TRUE(manager.mount("yra2", folder.path("source")));
    const FileRef packed = VFS::VFSManager::getFile("packed.txt", VFS::VFSManager::kByPath);
    ASSERT_TRUE(packed);
    FileMap files = sources();
    files["packed.txt"] = FileRef(new OutOfMemoryRead(packed));
    type().build(folder.path("a"), files, nullptr);
    EXPECT_EQ(folder.read("a"), older);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a", "source"}));
}

INSTANTIATE_TEST_SUITE_P(Writers, ArchiveReplacement,
                         ::testing::Values(&VFS::ArchiveYRA1::getInterface(), &VFS::ArchiveYRA2::getInterface()),
                         [](const auto& info) { return info.param->getTypeName(); });

// Without memory for a compression buffer the version-2 writer stores the
// file raw: the archive is still whole and replaces the older one.
TEST(YRA2Replacement, NoCompressionBufferStoresRawAndStillReplaces)
{
    // The file's read arms the failure of the next allocation: the buffer's.
    class ThenNoMemory : public archive_test::StringFile {
    public:
        using StringFile::StringFile;
        const void* getData(std::uint32_t offset, std::uint32_t length) override
        {
            velmet_test::failAllocations(0);
            return StringFile::getData(offset, length);
        }
    };
    ArchiveFolder folder;
    folder.write("a", "an older archive");
    const std::string alike(20000, 'a');
    VFS::ArchiveYRA2::write(folder.path("a"), {{"alike.txt", FileRef(new ThenNoMemory(alike))}}, nullptr);
    velmet_test::stopFailing();
    EXPECT_EQ(velmet_test::failedAllocations(), 1);
    // Header, one entry of 1 + 9 + 12 bytes, then the raw block.
    EXPECT_EQ(folder.read("a").size(), 13 + 22 + alike.size());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a"});
}

} // namespace
