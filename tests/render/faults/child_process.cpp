/*
 * Starts a program with posix_spawn and polls it until it ends or its time is up. The streams are
 * described first, because the child gets them as it starts. The outcome then comes back as a
 * ChildEnd, in which a timeout, an exit code and a signal are kept apart.
 */
#include "tests/render/faults/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace render_faults {
namespace {

// Redirections of the child's standard streams, undone when the child is started.
class FileActions {
public:
    FileActions(const std::string& outputFile, const std::string& errorFile)
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    // The destroy call must run once for the init call, so the object cannot be copied.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace

ChildEnd runChild(const std::vector<std::string>& argv, const std::string& outputFile, const std::string& errorFile,
                  std::chrono::seconds limit)
{
    // These pointers borrow the strings in argv, which must outlive the spawn; the null added at
    // the end marks where the list stops.
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const FileActions actions(outputFile, errorFile);
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], actions.get(), nullptr, arguments.data(), environ) != 0)
        return {};

    ChildEnd end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can check the
    // deadline between naps of 5 ms.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            // Waiting again after the kill reaps the child, which would otherwise stay a zombie.
            // The early return leaves signal at 0, so a timeout does not look like a crash.
            waitpid(child, &status, 0);
            end.timedOut = true;
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

} // namespace render_faults
