/*
 * Checks FileWriter against real files in a temporary folder. A test writes through the writer and
 * reads the result back through the folder, often while the writer is still open, so the text must
 * reach the file without waiting for close(). Errors are read through lastError(), whose Win32
 * code later calls may replace, so a check has to follow closely on the call it is about.
 */
#include "core/file_writer.h"

#include "platform/win32/file_api.h"
#include "platform/win32/last_error.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

class FileWriterTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return win32::toDrivePath(folder.host(name)); }

    TempFolder folder;
};

TEST_F(FileWriterTest, AppendCreatesOrContinues)
{
    {
        // The inner block closes this writer before the second one opens the file, since a writer
        // does not share writing with others.
        core::FileWriter writer(path("log.txt").c_str(), true);
        ASSERT_TRUE(writer.isOpen());
        EXPECT_EQ(writer.size(), 0u);
        writer << "old";
    }
    core::FileWriter writer(path("log.txt").c_str(), true);
    EXPECT_EQ(writer.size(), 3u);
    EXPECT_EQ(writer.write("+new", 4), 4u);
    EXPECT_EQ(writer.lastError(), 0u);
    EXPECT_EQ(writer.size(), 7u);
    EXPECT_EQ(folder.read("log.txt"), "old+new");
}

TEST_F(FileWriterTest, FreshTruncates)
{
    folder.write("report.txt", "a long old report");
    core::FileWriter writer(path("report.txt").c_str(), false);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_EQ(writer.size(), 0u);
    writer << "new";
    EXPECT_EQ(folder.read("report.txt"), "new");
}

TEST_F(FileWriterTest, ASecondOpenKeepsTheFirstFile)
{
    core::FileWriter writer(path("first.txt").c_str(), false);
    // Reports success although the new name is ignored, because the writer is already open;
    // close() has to come first to change files.
    EXPECT_TRUE(writer.open(path("second.txt").c_str()));
    writer << "text";
    EXPECT_EQ(folder.read("first.txt"), "text");
    EXPECT_FALSE(std::filesystem::exists(folder.host("second.txt")));
}

TEST_F(FileWriterTest, OthersMayReadTheOpenFileButNotWriteIt)
{
    core::FileWriter writer(path("shared.txt").c_str(), false);
    // Sharing both here means that a refusal can come just from the writer's own share mode.
    // FILE_SHARE_WRITE is also needed for the first open to succeed, as the writer holds write
    // access.
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE reader = CreateFileA(path("shared.txt").c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_EQ(CreateFileA(path("shared.txt").c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
}

TEST_F(FileWriterTest, OperatorsWriteTheirTextsWithNothingBetween)
{
    {
        core::FileWriter writer(path("numbers.txt").c_str(), false);
        // Nothing separates the numbers, so -5 and 4294967295 run together. Floats get three
        // decimals, and 3.0e38f needs 39 digits before the point, for which the writer must have
        // room.
        writer << -5 << UINT_MAX << 2.5f << "|" << 3.0e38f;
    }
    EXPECT_EQ(folder.read("numbers.txt"),
              "-54294967295" "2.500" "|" "300000000549775575777803994281145270272.000");
}

TEST_F(FileWriterTest, NullTextWritesNothingAndKeepsTheError)
{
    core::FileWriter writer(path("x.txt").c_str(), false);
    writer.close();
    // Puts a known error in place first, so that the null text can be seen to leave it alone.
    writer << "refused";
    ASSERT_EQ(writer.lastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
    writer << static_cast<const char*>(nullptr);
    EXPECT_EQ(writer.lastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
}

TEST_F(FileWriterTest, ClosedWriterRefusesWrites)
{
    core::FileWriter writer(path("x.txt").c_str(), false);
    writer.close();
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(writer.write("abc", 3), 0u);
    EXPECT_EQ(writer.lastError(), static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(writer.flush()) << "true means the flush failed";

    EXPECT_TRUE(writer.open(path("x.txt").c_str())) << "a closed writer opens again";
    EXPECT_EQ(writer.write("abc", 3), 3u);
    EXPECT_FALSE(writer.flush());
}

TEST_F(FileWriterTest, FailedOpenLeavesTheErrorCode)
{
    core::FileWriter writer(path("no-such-folder/x.txt").c_str(), true);
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(writer.lastError(), static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileWriterTest, CloseReturnsTheLastErrorOfTheThread)
{
    core::FileWriter writer(path("x.txt").c_str(), false);
    // Plants a code in the thread's error slot; close() hands it back and keeps it as the writer's
    // own last error.
    SetLastError(ERROR_ALREADY_EXISTS);
    EXPECT_EQ(writer.close(), static_cast<std::uint32_t>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(writer.lastError(), static_cast<std::uint32_t>(ERROR_ALREADY_EXISTS));
}

} // namespace
