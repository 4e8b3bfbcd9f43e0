/*
 * Checks that a Windows pipe path opened with CreateFileA reaches a Unix socket in the runtime
 * folder. The fixture points XDG_RUNTIME_DIR at a temporary folder, and a small server listens
 * there and plays the viewer. Client and server run in the same thread, so a test first connects,
 * then accepts, and only then exchanges data. The other tests cover a missing, abandoned or
 * unreachable socket and a viewer that leaves early.
 */
#include "platform/win32/file_api.h"

#include "platform/win32/last_error.h"
#include "tests/platform/win32/scoped_environment.h"
#include "tests/platform/win32/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// A viewer serving the pipe "mypipe": a listening Unix socket in the runtime folder.
class PipeServer {
public:
    explicit PipeServer(const std::string& socketPath) : listener_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and at most its size less one is copied, so the path stays
        // terminated.
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
    }
    ~PipeServer()
    {
        stopListening();
        if (client_ >= 0)
            ::close(client_);
    }
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    void accept() { client_ = ::accept(listener_, nullptr, nullptr); }
    // Closing the descriptor does not remove the socket's file, so the path stays behind with
    // nobody listening. Storing -1 keeps the destructor from closing the descriptor twice.
    void stopListening()
    {
        if (listener_ >= 0)
            ::close(std::exchange(listener_, -1));
    }
    void dropClient() { ::close(std::exchange(client_, -1)); }
    // What one receive gets: one message when the client sends one at a time.
    std::string receive()
    {
        char buffer[256];
        const ssize_t count = ::recv(client_, buffer, sizeof buffer, 0);
        // An ended connection gives 0 and an error gives -1; both come back as an empty string.
        return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
    }

private:
    int listener_;
    int client_ = -1;
};

class PipeClient : public testing::Test {
protected:
    static HANDLE connect()
    {
        // The last part, "mypipe", is the name of the socket file in the runtime folder.
        return CreateFileA("\\\\.\\pipe\\mypipe", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    static BOOL send(HANDLE pipe, const std::string& line)
    {
        DWORD written = 0;
        return WriteFile(pipe, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

    TempFolder runtime;
    // Declared after the folder because it takes its value from it; members are set up in order of
    // declaration.
    ScopedEnvironment runtimeVariable{"XDG_RUNTIME_DIR", runtime.host()};
};

} // namespace

TEST_F(PipeClient, EachWriteArrivesAsOneMessage)
{
    PipeServer viewer(runtime.host("mypipe"));
    // The listening queue takes the connection before accept is called, so this does not block the
    // single thread.
    const HANDLE pipe = connect();
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    viewer.accept();
    EXPECT_TRUE(send(pipe, "12:00:01 first\n"));
    EXPECT_EQ(viewer.receive(), "12:00:01 first\n");
    EXPECT_TRUE(send(pipe, "12:00:02 second\n"));
    EXPECT_EQ(viewer.receive(), "12:00:02 second\n");
    EXPECT_TRUE(CloseHandle(pipe));
    EXPECT_EQ(viewer.receive(), "") << "the viewer sees the end";
}

TEST_F(PipeClient, OpenFailsWhenNobodyServesThePipe)
{
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(connect(), INVALID_HANDLE_VALUE) << "no socket";
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Its socket file exists but refuses connections; the caller is to see the same error as for
    // no socket.
    PipeServer gone(runtime.host("mypipe"));
    gone.stopListening();
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(connect(), INVALID_HANDLE_VALUE) << "a socket left behind by a viewer that ended";
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(PipeClient, ThereIsNoPipeWithoutARuntimeFolder)
{
    PipeServer viewer(runtime.host("mypipe"));
    // The server is still listening, so the failure can come only from the variable that no longer
    // leads to it.
    ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(connect(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(PipeClient, WritingAfterTheViewerLeftFailsWithoutASignal)
{
    PipeServer viewer(runtime.host("mypipe"));
    const HANDLE pipe = connect();
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    viewer.accept();
    // The connection has to be accepted first, or there would be no client descriptor to close.
    viewer.dropClient();
    // By default, writing to a socket whose other end is closed raises SIGPIPE, which would end
    // the test program. Reaching the next check shows that the write reported an error instead.
    EXPECT_FALSE(send(pipe, "lost line\n"));
    EXPECT_EQ(GetLastError(), ERROR_NO_DATA);
    EXPECT_TRUE(CloseHandle(pipe));
}
