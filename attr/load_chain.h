#pragma once

#include "vfs/file.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

namespace Attr {

// Limits of one top-level load with all its includes. Far above anything a
// settings tree needs, they end at once a load that would run away: a file
// including itself many times over, or an include of an endless stream.
inline constexpr int kMaxIncludeDepth = 8;
inline constexpr int kMaxIncludedFiles = 1024;
inline constexpr std::size_t kMaxLoadBytes = std::size_t{64} << 20;  // text read, the top file's included

// A file being loaded: on disk by its host path, or in the virtual file system.
using LoadedFile = std::variant<std::filesystem::path, const VFS::File*>;

// One call of loadAttributes, for its lifetime. Each load takes part in the
// chain of loads that a top-level load and its includes make on this thread;
// the outermost one starts a fresh budget.
class FileLoad {
public:
    explicit FileLoad(std::string path);
    ~FileLoad();
    FileLoad(const FileLoad&) = delete;
    FileLoad& operator=(const FileLoad&) = delete;

    // Puts the opened file on the chain; false, after an "ERROR" line naming
    // it, when the file is already being loaded further up the chain.
    bool enter(LoadedFile file);

    // The bytes of text this load may still read.
    std::size_t bytesLeft() const;
    // Counts the bytes read; false, after one line for the whole top-level
    // load, when they do not fit the budget. Nothing is read after that.
    bool spend(std::size_t bytes);

private:
    std::string path;
    bool entered = false;
};

// One "include" element being read, for its lifetime.
class IncludeStep {
public:
    explicit IncludeStep(const char* file);
    ~IncludeStep();
    IncludeStep(const IncludeStep&) = delete;
    IncludeStep& operator=(const IncludeStep&) = delete;

    // False past the depth limit, or past the budget of included files (one
    // line for the whole top-level load, as for the bytes).
    bool admitted() const { return allowed; }

private:
    bool allowed = false;
};

} // namespace Attr
