#include "core/log_stream.h"

#include "platform/alloc/out_of_memory.h"
#include "platform/win32/file_api.h"
#include "platform/win32/path_translation.h"
#include "platform/win32/time_api.h"

#include <cassert>
#include <cstdio>
#include <new>

namespace QEL {

constinit LogStream* LogStream::instance = nullptr;
constinit std::uint32_t LogStream::lineNumber = 0;
constinit bool LogStream::levelFiles = false;

namespace {

bool isOpen(HANDLE handle)
{
    return handle != INVALID_HANDLE_VALUE;
}

// The local time as "%02d:%02d:%02d", into a buffer of the caller's.
void formatLocalTime(char (&text)[32])
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
}

void appendLine(std::ofstream& file, std::string_view line)
{
    file.write(line.data(), static_cast<std::streamsize>(line.size()));
    file.flush();
}

} // namespace

std::string& LogStream::fileName()
{
    static std::string name;
    return name;
}

std::string& LogStream::currentLevel()
{
    static std::string level;
    return level;
}

void LogStream::createInstance()
{
    assert(instance == nullptr && "one LogStream::Registrar per process");
    // Created before the log, the texts are destroyed after it.
    fileName();
    currentLevel();
    instance = new (std::nothrow) LogStream();
    if (instance != nullptr)
        velmet::setOutOfMemoryReporter(&LogStream::reportOutOfMemory);
}

void LogStream::destroyInstance()
{
    velmet::setOutOfMemoryReporter(nullptr);
    LogStream* log = instance;
    instance = nullptr;
    delete log;
}

LogStream::LogStream()
    : std::stringstream(std::ios::in | std::ios::out)
{
    levelFiles = false;
    lineNumber = 0;
    // The viewer is asked for once: without it the log writes to files for its whole life.
    pipe = CreateFileA("\\\\.\\pipe\\mypipe", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

LogStream::~LogStream()
{
    if (isOpen(pipe))
        CloseHandle(pipe);
}

LogStream* LogStream::begin(const std::string& level)
{
    if (instance == nullptr)
        return nullptr;
    currentLevel() = level;
    *instance << lineNumber << '\t' << getTimeString() << '\t' << level << '\t';
    return instance;
}

bool LogStream::end(std::ostream&, End)
{
    if (instance != nullptr) {
        *instance << '\n';
        instance->flushLine();
    }
    return true;
}

void LogStream::flushLine()
{
    writeTo(fileName());
    if (levelFiles && !isOpen(pipe))
        writeTo(getLevelFileName(currentLevel()));
    ++lineNumber;
    currentLevel().clear();
    // Only the text goes: format settings a writer made stay in force. A failed insertion must not
    // silence every later line, so the error state goes too.
    str({});
    clear();
}

void LogStream::writeTo(const std::string& name)
{
    const std::string_view line = rdbuf()->view();
    if (isOpen(pipe))
        sendToPipe(line);
    else if (std::ofstream* file = openFile(name))
        appendLine(*file, line);
}

void LogStream::writeWithoutAllocating(std::string_view line)
{
    if (isOpen(pipe))
        sendToPipe(line);
    else if (std::ofstream* file = fileFor(fileName()))
        appendLine(*file, line);
}

void LogStream::sendToPipe(std::string_view line)
{
    // One write per line; a line that cannot be written is lost.
    DWORD written = 0;
    WriteFile(pipe, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// The stream held for the file, or null.
std::ofstream* LogStream::fileFor(const std::string& name)
{
    const auto held = files.find(name);
    return held == files.end() ? nullptr : held->second.get();
}

// The stream held for the file, opened first when there is none.
std::ofstream* LogStream::openFile(const std::string& name)
{
    if (std::ofstream* held = fileFor(name))
        return held;
    // A file that cannot be opened drops this line only: the next line tries again.
    auto file = std::make_unique<std::ofstream>(win32::toHostPath(name), std::ios::out | std::ios::app);
    if (!file->is_open())
        return nullptr;
    return files.emplace(name, std::move(file)).first->second.get();
}

void LogStream::init(const std::string& name, bool keepOld)
{
    fileName() = name;
    lineNumber = 0;
    if (keepOld) {
        CreateDirectoryA("OldLogs", nullptr);
        SYSTEMTIME now;
        GetLocalTime(&now);
        const std::string copy = "OldLogs\\" + std::to_string(now.wYear) + "-" + std::to_string(now.wMonth) + "-"
            + std::to_string(now.wDay) + "_" + std::to_string(now.wHour) + "-" + std::to_string(now.wMinute) + "-"
            + std::to_string(now.wSecond) + "_" + name;
        CopyFileA(name.c_str(), copy.c_str(), FALSE);
    }
    const std::string doomed[] = {name, getLevelFileName("MESSAGE"), getLevelFileName("WARNING"),
                                  getLevelFileName("ERROR")};
    for (const std::string& file : doomed) {
        // A stream still open on a deleted file would write where no one can read: the next line
        // opens the file afresh instead.
        if (instance != nullptr)
            instance->files.erase(file);
        DeleteFileA(file.c_str());
    }
}

std::string LogStream::getLevelFileName(const std::string& level)
{
    std::string name = fileName();
    const std::size_t dot = name.rfind('.');
    name.insert(dot == std::string::npos ? name.size() : dot, "_" + level);
    return name;
}

std::string LogStream::getTimeString()
{
    char text[32];
    formatLocalTime(text);
    return text;
}

// Runs with memory exhausted: the line is built on the stack, in the form of every other line.
void LogStream::reportOutOfMemory(std::string_view message) noexcept
{
    if (instance == nullptr)
        return;
    char time[32];
    formatLocalTime(time);
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%lu\t%s\tERROR\t%.*s\n", static_cast<unsigned long>(lineNumber),
                                     time, static_cast<int>(message.size()), message.data());
    if (length > 0 && length < static_cast<int>(sizeof line))
        instance->writeWithoutAllocating(std::string_view(line, static_cast<std::size_t>(length)));
}

std::string LogStream::toString(std::uint16_t value)
{
    return std::to_string(value);
}

std::ostream& writeWithHash(std::ostream& stream, const std::string& s)
{
    return stream << s << '#';
}

} // namespace QEL
