/*
 * Opens the client end of a pipe as a Unix stream socket and registers it as a handle. connectPipe
 * cuts the prefix off the name, maps the rest to a socket path in the runtime folder, connects,
 * and moves the descriptor into a PipeObject that carries the reads and writes. Until that move
 * UniqueFd owns the descriptor, so a failed connect closes it on return.
 */
#include "platform/win32/pipe_client.h"

#include "platform/win32/host_error.h"
#include "platform/win32/io_object.h"
#include "platform/win32/last_error.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace win32 {
namespace {

constexpr std::string_view pipePrefix = "\\\\.\\pipe\\";

// Each write is one send; MSG_NOSIGNAL turns a server that went away into an error, not a signal.
class PipeObject : public IoObject {
public:
    using IoObject::IoObject;

    ssize_t readBytes(void* buffer, std::size_t count) override { return ::recv(descriptor(), buffer, count, 0); }
    ssize_t writeBytes(const void* buffer, std::size_t count) override
    {
        return ::send(descriptor(), buffer, count, MSG_NOSIGNAL);
    }
    // Writes go straight to send and nothing is buffered in this object, so there is nothing to
    // flush.
    int flush() override { return 0; }
};

std::string socketPath(std::string_view pipeName)
{
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder == nullptr || *runtimeFolder == '\0')
        return {};
    return std::string(runtimeFolder) + "/" + std::string(pipeName);
}

} // namespace

bool isPipeName(std::string_view windowsName)
{
    return windowsName.starts_with(pipePrefix);
}

HANDLE connectPipe(std::string_view windowsName, DWORD access)
{
    // The name must have passed isPipeName: substr throws for one shorter than the prefix, and it
    // would cut nine characters off any other.
    const std::string_view pipeName = windowsName.substr(pipePrefix.size());
    const std::string path = socketPath(pipeName);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A slash would name a socket in another folder. The path must be shorter than sun_path
    // because the copy below includes its terminating null.
    if (pipeName.empty() || pipeName.find('/') != std::string_view::npos || path.empty() ||
        path.size() >= sizeof address.sun_path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        setLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return addHandle(std::make_shared<PipeObject>(std::move(fd), access));
}

} // namespace win32
