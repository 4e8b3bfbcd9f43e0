/*
 * Drives the log through QEL::logLine and through begin and end, then compares what arrived with
 * regular expressions for whole lines. A line ends up in one of two places: the log file in the
 * test's temporary folder, or a Unix socket served by the Viewer below. The log's state is static,
 * so the fixture resets it with init before each test, and each test that needs a log builds its
 * own Registrar. A Viewer has to be listening before the Registrar is built, because the log looks
 * for one only then. The death tests run the failing call in a child process and read its output
 * from the parent.
 */
#include "core/log_stream.h"

#include "platform/alloc/out_of_memory.h"
#include "platform/alloc/velmet_test.h"
#include "tests/platform/win32/scoped_environment.h"
#include "tests/platform/win32/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// Checks the shape only: an hour such as 29 would match as well.
constexpr const char* timeField = "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]";

// The message is inserted as a regular expression, so callers escape special characters, as in
// "1\\.5". MatchesRegex compares the entire text, so joined calls also prove that nothing stands
// before, between or after the lines.
std::string lineRegex(const std::string& number, const std::string& level, const std::string& message)
{
    return number + "\t" + timeField + "\t" + level + "\t" + message + "\n";
}

// The log viewer: serves the pipe "mypipe" in the runtime folder and reads what arrives.
class Viewer {
public:
    // Once listen has succeeded, the system completes a client's connect by itself. The log can
    // therefore connect on the test's own thread before accept is called.
    explicit Viewer(const std::string& socketPath) : listener_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array; a longer path is cut off here and the socket would then
        // be bound under a different name.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
    }
    ~Viewer()
    {
        closeConnection();
        ::close(listener_);
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Takes the connection that the log made, if it made one.
    bool accept()
    {
        // A timeout of 0 makes this a plain question: the connection must already be queued, and a
        // test that expects none does not block.
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 0) != 1)
            return false;
        connection_ = ::accept(listener_, nullptr, nullptr);
        return connection_ >= 0;
    }
    void closeConnection()
    {
        // Setting the descriptor to -1 lets the destructor run after an explicit close without
        // closing it twice.
        if (connection_ >= 0)
            ::close(std::exchange(connection_, -1));
    }
    // Everything that has arrived and not been read yet; "" when nothing waits.
    std::string arrived()
    {
        std::string text;
        char buffer[4096];
        // poll skips a negative descriptor, so without a connection this waits out the timeout and
        // gives "".
        pollfd waiting{connection_, POLLIN, 0};
        // Reads until 100 ms pass with nothing new, so text that comes in several pieces is
        // joined. If the other side has closed, poll reports that too, and recv returning 0 ends
        // the loop.
        while (::poll(&waiting, 1, 100) == 1) {
            const ssize_t count = ::recv(connection_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    int listener_;
    int connection_ = -1;
};

// Each test runs in a fresh current folder with a runtime folder of its own, where no viewer serves
// the pipe unless the test starts one.
class LogStreamTest : public testing::Test {
protected:
    std::string file(const std::string& name) const { return folder.read(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder.path() / name); }
    std::vector<std::string> oldLogs() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "OldLogs"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Must stay the first member: runtimeFolder's initialiser uses it, and members are destroyed
    // in reverse order, so the folder outlives the two below.
    TempFolder folder;
    CurrentDirectoryGuard savedDirectory;
    ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", folder.host()};

    void SetUp() override
    {
        std::filesystem::current_path(folder.path());
        // Clears the file name and line number that an earlier test left in the static state.
        QEL::LogStream::init("", false);
    }
};

TEST_F(LogStreamTest, WritesNumberedTimedLinesToTheLogFile)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    QEL::logLine("ERROR", "Can't reset device");
    QEL::logLine("MESSAGE", 42, " things, ", 1.5);
    QEL::logLine("CUSTOM", "");
    EXPECT_THAT(file("game.log"), MatchesRegex(lineRegex("0", "ERROR", "Can't reset device")
                                               + lineRegex("1", "MESSAGE", "42 things, 1\\.5")
                                               + lineRegex("2", "CUSTOM", "")));
    EXPECT_EQ(QEL::LogStream::lineNumber, 3u);
}

TEST_F(LogStreamTest, AppendsToAnExistingFileThroughOneStream)
{
    folder.write("game.log", "earlier\n");
    QEL::LogStream::Registrar log;
    // Sets the name directly, since init would delete the existing file and leave nothing to
    // append to.
    QEL::LogStream::fileName() = "game.log";
    QEL::logLine("MESSAGE", "first");
    // The stream stays open: after a rename the next line still reaches the same file.
    std::filesystem::rename("game.log", "moved.log");
    QEL::logLine("MESSAGE", "second");
    EXPECT_THAT(file("moved.log"), MatchesRegex("earlier\n" + lineRegex("0", "MESSAGE", "first")
                                                + lineRegex("1", "MESSAGE", "second")));
    // Reopening the file by name for the second line would have created it again.
    EXPECT_FALSE(exists("game.log"));
}

// A line without a destination still uses up its number, and no file is created in its place.
TEST_F(LogStreamTest, WithoutAFileNameLinesGoNowhereButAreCounted)
{
    QEL::LogStream::Registrar log;
    QEL::logLine("MESSAGE", "lost");
    QEL::logLine("MESSAGE", "lost too");
    EXPECT_EQ(QEL::LogStream::lineNumber, 2u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(LogStreamTest, RetriesAFileThatCouldNotBeOpened)
{
    QEL::LogStream::Registrar log;
    // The folder does not exist yet, so the first line fails to open the file. The backslash is
    // accepted as a separator: the file is read back below as logs/game.log.
    QEL::LogStream::init("logs\\game.log", false);
    QEL::logLine("MESSAGE", "dropped");
    folder.makeFolder("logs");
    QEL::logLine("MESSAGE", "kept");
    // The dropped line took number 0, so the first line in the file is number 1.
    EXPECT_THAT(file("logs/game.log"), MatchesRegex(lineRegex("1", "MESSAGE", "kept")));
}

TEST_F(LogStreamTest, WritesLevelFilesWhenAsked)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    QEL::LogStream::levelFiles = true;
    QEL::logLine("ERROR", "e");
    QEL::logLine("WARNING", "w");
    QEL::logLine("ERROR", "e2");
    EXPECT_THAT(file("game.log"), MatchesRegex(lineRegex("0", "ERROR", "e") + lineRegex("1", "WARNING", "w")
                                               + lineRegex("2", "ERROR", "e2")));
    EXPECT_THAT(file("game_ERROR.log"), MatchesRegex(lineRegex("0", "ERROR", "e") + lineRegex("2", "ERROR", "e2")));
    EXPECT_THAT(file("game_WARNING.log"), MatchesRegex(lineRegex("1", "WARNING", "w")));
    EXPECT_FALSE(exists("game_MESSAGE.log"));
}

// The level goes before the last dot only: "a.b.c" gives "a.b_ERROR.c". Without a dot it goes at
// the end, even for an empty name.
TEST_F(LogStreamTest, NamesLevelFilesBeforeTheLastDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"game.log", "game_ERROR.log"}, {"log", "log_ERROR"}, {"a.b.c", "a.b_ERROR.c"}, {"", "_ERROR"}};
    for (const auto& [name, levelFile] : cases) {
        QEL::LogStream::fileName() = name;
        EXPECT_EQ(QEL::LogStream::getLevelFileName("ERROR"), levelFile);
    }
}

TEST_F(LogStreamTest, InitKeepsACopyUnderOldLogsAndDeletesTheOldFiles)
{
    for (const char* name : {"game.log", "game_MESSAGE.log", "game_WARNING.log", "game_ERROR.log"})
        folder.write(name, std::string("old ") + name);
    folder.write("other.log", "stays");
    // Any value but 0 will do, to show that init resets it.
    QEL::LogStream::lineNumber = 5;

    QEL::LogStream::init("game.log", true);

    EXPECT_EQ(QEL::LogStream::lineNumber, 0u);
    for (const char* name : {"game.log", "game_MESSAGE.log", "game_WARNING.log", "game_ERROR.log"})
        EXPECT_FALSE(exists(name)) << name;
    EXPECT_TRUE(exists("other.log"));
    const std::vector<std::string> saved = oldLogs();
    // Numbers in the saved name carry no leading zero: March is "3", and "03" would not match.
    const std::string number = "(0|[1-9][0-9]*)";
    // One element means that the level files were deleted without a copy. The assertion stops the
    // test here on failure, because saved[0] is read next.
    ASSERT_THAT(saved, ElementsAre(MatchesRegex("20[0-9][0-9]-" + number + "-" + number + "_" + number + "-" + number
                                                + "-" + number + "_game\\.log")));
    EXPECT_EQ(file("OldLogs/" + saved[0]), "old game.log");

    // Again, with the folder already there and no file to keep.
    QEL::LogStream::init("game.log", true);
    // With no game.log left to copy, the second call adds nothing to the folder.
    EXPECT_EQ(oldLogs().size(), 1u);
}

// The old file is deleted whether or not a copy is kept; the flag decides only about the copy.
TEST_F(LogStreamTest, InitWithoutKeepingMakesNoOldLogs)
{
    folder.write("game.log", "old");
    QEL::LogStream::init("game.log", false);
    EXPECT_FALSE(exists("game.log"));
    EXPECT_FALSE(exists("OldLogs"));
}

// The second init comes while the stream is open on the first file. The log has to let go of that
// stream, or "after" would go to the deleted file.
TEST_F(LogStreamTest, LinesAfterAnotherInitStartAFreshFile)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    QEL::logLine("MESSAGE", "before");
    QEL::LogStream::init("game.log", false);
    QEL::logLine("MESSAGE", "after");
    EXPECT_THAT(file("game.log"), MatchesRegex(lineRegex("0", "MESSAGE", "after")));
}

// The number advances in end, not in begin. Both beginnings therefore show 0, share one line feed,
// and count as one line.
TEST_F(LogStreamTest, TwoBeginsBeforeOneEndMakeOneLine)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    *QEL::LogStream::begin("MESSAGE") << "a";
    QEL::LogStream* stream = QEL::LogStream::begin("ERROR");
    *stream << "b";
    EXPECT_TRUE(QEL::LogStream::end(*stream, {}));
    EXPECT_THAT(file("game.log"), MatchesRegex(std::string("0\t") + timeField + "\tMESSAGE\ta"
                                               + lineRegex("0", "ERROR", "b")));
    EXPECT_EQ(QEL::LogStream::lineNumber, 1u);
}

TEST_F(LogStreamTest, EndWithoutBeginWritesABareLineFeed)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    EXPECT_TRUE(QEL::LogStream::end(*QEL::LogStream::instance, {}));
    QEL::logLine("MESSAGE", "next");
    EXPECT_THAT(file("game.log"), MatchesRegex("\n" + lineRegex("1", "MESSAGE", "next")));
}

// All lines go through one stream, so std::hex persists. The first number, 10, is written before
// std::hex arrives and stays decimal; the next, 11, comes out as "b", and 255 as "ff" again.
TEST_F(LogStreamTest, FormatSettingsStayForLaterLinesAndLineNumbers)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    QEL::LogStream::lineNumber = 10;
    QEL::logLine("MESSAGE", std::hex, 255);
    QEL::logLine("MESSAGE", 255);
    EXPECT_THAT(file("game.log"), MatchesRegex(lineRegex("10", "MESSAGE", "ff") + lineRegex("b", "MESSAGE", "ff")));
}

TEST_F(LogStreamTest, AFailedInsertionDoesNotSilenceLaterLines)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    QEL::LogStream* stream = QEL::LogStream::begin("ERROR");
    stream->setstate(std::ios::badbit);
    QEL::LogStream::end(*stream, {});
    QEL::logLine("MESSAGE", "still written");
    // The failed line holds what was written before the failure; the next one is whole.
    EXPECT_THAT(file("game.log"), MatchesRegex(std::string("0\t") + timeField + "\tERROR\t"
                                               + lineRegex("1", "MESSAGE", "still written")));
}

// The viewer replaces the files altogether: a file name and levelFiles are both set, yet neither
// file appears.
TEST_F(LogStreamTest, SendsEachLineWholeToTheViewer)
{
    Viewer viewer(folder.host("mypipe"));
    QEL::LogStream::Registrar log;
    ASSERT_TRUE(viewer.accept());
    QEL::LogStream::init("game.log", false);
    QEL::LogStream::levelFiles = true;

    QEL::LogStream* stream = QEL::LogStream::begin("MESSAGE");
    *stream << "hello";
    // The text is held back until end, so that the viewer receives a line in one piece.
    EXPECT_EQ(viewer.arrived(), "") << "nothing leaves before the line ends";
    QEL::LogStream::end(*stream, {});
    EXPECT_THAT(viewer.arrived(), MatchesRegex(lineRegex("0", "MESSAGE", "hello")));
    QEL::logLine("ERROR", "second");
    EXPECT_THAT(viewer.arrived(), MatchesRegex(lineRegex("1", "ERROR", "second")));
    EXPECT_FALSE(exists("game.log"));
    EXPECT_FALSE(exists("game_ERROR.log"));
}

// The log does not fall back to the file when its viewer goes, though the lines are still counted.
// Writing to a closed socket raises SIGPIPE by default, which would end the test process.
TEST_F(LogStreamTest, LinesToAViewerThatLeftAreLost)
{
    auto viewer = std::make_unique<Viewer>(folder.host("mypipe"));
    QEL::LogStream::Registrar log;
    ASSERT_TRUE(viewer->accept());
    viewer.reset();
    QEL::LogStream::init("game.log", false);
    QEL::logLine("MESSAGE", "lost");
    QEL::logLine("MESSAGE", "lost too");
    EXPECT_EQ(QEL::LogStream::lineNumber, 2u);
    EXPECT_FALSE(exists("game.log"));
}

TEST_F(LogStreamTest, AViewerThatComesLaterIsNotUsed)
{
    QEL::LogStream::Registrar log;
    // Starts listening after the Registrar was built, which is too late: the log has already
    // settled on the file.
    Viewer viewer(folder.host("mypipe"));
    QEL::LogStream::init("game.log", false);
    QEL::logLine("MESSAGE", "to the file");
    EXPECT_FALSE(viewer.accept());
    EXPECT_THAT(file("game.log"), MatchesRegex(lineRegex("0", "MESSAGE", "to the file")));
}

// instance is null before and after the Registrar's life. Callers of begin must check for null,
// while logLine copes with it.
TEST_F(LogStreamTest, NoLogExistsOutsideItsRegistrar)
{
    EXPECT_EQ(QEL::LogStream::begin("MESSAGE"), nullptr);
    {
        QEL::LogStream::Registrar log;
        EXPECT_NE(QEL::LogStream::begin("MESSAGE"), nullptr);
        QEL::LogStream::end(*QEL::LogStream::instance, {});
    }
    EXPECT_EQ(QEL::LogStream::instance, nullptr);
    EXPECT_EQ(QEL::LogStream::begin("MESSAGE"), nullptr);
    QEL::logLine("MESSAGE", "dropped");
}

TEST_F(LogStreamTest, ALogThatCannotBeAllocatedDropsEveryLine)
{
    // Declared before the Registrar so that the failure is already in force when the log is
    // allocated.
    velmet_test::ScopedAllocationFailure failure(0);
    QEL::LogStream::Registrar log;
    EXPECT_EQ(QEL::LogStream::instance, nullptr);
    EXPECT_EQ(QEL::LogStream::begin("MESSAGE"), nullptr);
    QEL::logLine("MESSAGE", "dropped");
}

// A process that runs out of memory ends with one "ERROR" line of the usual form, on standard error
// and in the log, whether that is the viewer's pipe or the log file.
using LogStreamDeathTest = LogStreamTest;

// Starts empty, so resizing it to 5000 chars requests the 5000 bytes named in outOfMemory.
std::vector<char> grown;

// Runs in the child process of a death test, so the parent's allocations keep working. Returning
// normally would fail the test.
void runOutOfMemory()
{
    velmet_test::failAllocations(0);
    grown.resize(5000);
}

const std::string outOfMemory = "Out of memory: could not allocate 5000 bytes";

// The child inherits the open log with one line already counted, so its error line is number 1.
// The anchors in the pattern require that standard error holds this line alone.
TEST_F(LogStreamDeathTest, RunningOutOfMemoryEndsWithALineInTheLogFile)
{
    QEL::LogStream::Registrar log;
    QEL::LogStream::init("game.log", false);
    QEL::logLine("MESSAGE", "before");
    EXPECT_EXIT(runOutOfMemory(), testing::ExitedWithCode(velmet::outOfMemoryExitCode), "^" + outOfMemory + "\n$");
    EXPECT_THAT(file("game.log"), MatchesRegex(lineRegex("0", "MESSAGE", "before") + lineRegex("1", "ERROR", outOfMemory)));
}

// The child writes to the connection inherited from the parent. The socket keeps the text after
// the child has exited, so the parent can still read it here.
TEST_F(LogStreamDeathTest, RunningOutOfMemoryEndsWithALineToTheViewer)
{
    Viewer viewer(folder.host("mypipe"));
    QEL::LogStream::Registrar log;
    ASSERT_TRUE(viewer.accept());
    EXPECT_EXIT(runOutOfMemory(), testing::ExitedWithCode(velmet::outOfMemoryExitCode), "^" + outOfMemory + "\n$");
    EXPECT_THAT(viewer.arrived(), MatchesRegex(lineRegex("0", "ERROR", outOfMemory)));
}

TEST(LogStreamText, FormatsHelpers)
{
    EXPECT_THAT(QEL::LogStream::getTimeString(), MatchesRegex(timeField));
    EXPECT_EQ(QEL::LogStream::toString(0), "0");
    EXPECT_EQ(QEL::LogStream::toString(65535), "65535");
    std::ostringstream out;
    // The helper returns the stream, so more output can be chained after the hash.
    QEL::writeWithHash(out, "name") << "!";
    EXPECT_EQ(out.str(), "name#!");
}

} // namespace
