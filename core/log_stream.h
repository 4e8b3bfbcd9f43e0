#pragma once

// The process-wide log. A writer starts a line with a level, streams its message into the log with the
// ordinary output operators and ends the line:
//
//     if (QEL::LogStream* log = QEL::LogStream::begin("ERROR")) {
//         *log << "Can't reset device";
//         QEL::LogStream::end(*log, {});
//     }
//
// (QEL::logLine does exactly that.) A finished line reads: its number from 0, TAB, the local time as
// hh:mm:ss, TAB, the level, TAB, the message, LF. It goes to the log viewer through the pipe
// "\\.\pipe\mypipe" when a viewer served that pipe when the log was created, else to the log file named
// by `init` (nowhere before `init`).
//
// Lifetime: the log exists only while a LogStream::Registrar lives, and there is one per process. The
// program's entry point creates it before anything else it does, so that the log comes after every
// global of every file and goes before any of them at exit, whatever order the files were linked in.
// Globals therefore log nothing while they are constructed or destroyed: `begin` yields null, and the
// line is dropped, whenever no log exists. The static state below is valid before any global
// constructor runs.
//
// While the log exists it is the allocator's out-of-memory reporter: when an allocation that the
// program cannot do without fails, the process ends with one "ERROR" line naming the size, sent to
// the pipe, or to the main log file once a line has opened it (see platform/alloc/out_of_memory.h).

#include "platform/win32/win_types.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace QEL {

class LogStream : public std::stringstream {
public:
    // The tag that `end` takes.
    struct End {};

    // Creates the log for its own lifetime. One registrar per process.
    class Registrar {
    public:
        Registrar() { createInstance(); }
        ~Registrar() { destroyInstance(); }
        Registrar(const Registrar&) = delete;
        Registrar& operator=(const Registrar&) = delete;
    };

    // Starts a line of the given level; null when no log exists.
    static LogStream* begin(const std::string& level);
    // Ends the line and sends it. The arguments only mark the end of the writer's expression.
    static bool end(std::ostream& stream, End tag);
    // Names the main log file and deletes the old one and its level files, first copying it into the
    // folder "OldLogs" under a name that starts with the local date and time when `keepOld` is set.
    static void init(const std::string& name, bool keepOld);

    // The main file name with "_" and the level inserted before its last '.', or appended.
    static std::string getLevelFileName(const std::string& level);
    // The local time as "%02d:%02d:%02d".
    static std::string getTimeString();
    static std::string toString(std::uint16_t value);

    ~LogStream() override;

    // Name of the main log file (empty until `init`) and level of the line being built. Both are
    // created on first use, at the latest by the log's creation, so that they outlive the log.
    static std::string& fileName();
    static std::string& currentLevel();

    static LogStream* instance;      // the log, or null
    static std::uint32_t lineNumber; // number of the next line
    static bool levelFiles;          // also write each line to the file of its level (without a pipe)

private:
    LogStream();
    static void createInstance();
    static void destroyInstance();
    static void reportOutOfMemory(std::string_view message) noexcept;

    void flushLine();
    void writeTo(const std::string& name);
    // Sends a line where it can go without allocating: the pipe, or the main file's open stream.
    void writeWithoutAllocating(std::string_view line);
    void sendToPipe(std::string_view line);
    std::ofstream* fileFor(const std::string& name);
    std::ofstream* openFile(const std::string& name);

    HANDLE pipe;
    std::map<std::string, std::unique_ptr<std::ofstream>> files;
};

// Writes s and then "#".
std::ostream& writeWithHash(std::ostream& stream, const std::string& s);

// Writes one line of the given level from the parts, when a log exists.
template <typename... Parts>
void logLine(const std::string& level, const Parts&... parts)
{
    if (LogStream* log = LogStream::begin(level)) {
        (*log << ... << parts);
        LogStream::end(*log, {});
    }
}

} // namespace QEL
