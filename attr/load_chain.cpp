#include "attr/load_chain.h"

#include "core/log_stream.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace Attr {
namespace {

// What the loads on this thread share: the files being loaded, outermost
// first, and what the top-level load has used of its budget.
struct ChainState {
    int active = 0;  // FileLoad and IncludeStep objects alive
    int includeDepth = 0;
    std::vector<LoadedFile> files;
    int includedFiles = 0;
    std::size_t bytesRead = 0;
    bool budgetSpent = false;
};

thread_local ChainState chain;

// Joins the chain; the first to join starts a fresh top-level load.
void join()
{
    if (chain.active == 0)
        chain = ChainState{};
    ++chain.active;
}

void leave()
{
    --chain.active;
}

bool sameFile(const LoadedFile& a, const LoadedFile& b)
{
    const auto* pathA = std::get_if<std::filesystem::path>(&a);
    const auto* pathB = std::get_if<std::filesystem::path>(&b);
    if (!pathA || !pathB)
        return a == b;
    std::error_code error;
    return std::filesystem::equivalent(*pathA, *pathB, error);
}

// Marks the budget spent; the first time, says so.
void spendBudget(const std::string& path)
{
    if (!chain.budgetSpent)
        QEL::logLine("ERROR", "Attribute load over its budget of ", kMaxIncludedFiles, " included files and ",
                     kMaxLoadBytes >> 20, " MiB: ", path, " and further includes not read");
    chain.budgetSpent = true;
}

} // namespace

FileLoad::FileLoad(std::string path) : path(std::move(path))
{
    join();
}

FileLoad::~FileLoad()
{
    if (entered)
        chain.files.pop_back();
    leave();
}

bool FileLoad::enter(LoadedFile file)
{
    const bool loading = std::any_of(chain.files.begin(), chain.files.end(),
                                     [&](const LoadedFile& outer) { return sameFile(outer, file); });
    if (loading) {
        QEL::logLine("ERROR", "Attribute include of ", path, " refused: the file is already being loaded");
        return false;
    }
    chain.files.push_back(std::move(file));
    entered = true;
    return true;
}

std::size_t FileLoad::bytesLeft() const
{
    return chain.budgetSpent ? 0 : kMaxLoadBytes - chain.bytesRead;
}

bool FileLoad::spend(std::size_t bytes)
{
    if (bytes > bytesLeft()) {
        spendBudget(path);
        return false;
    }
    chain.bytesRead += bytes;
    return true;
}

IncludeStep::IncludeStep(const char* file)
{
    join();
    ++chain.includeDepth;
    if (chain.includeDepth > kMaxIncludeDepth)
        return;
    if (chain.includedFiles == kMaxIncludedFiles)
        spendBudget(file);
    if (chain.budgetSpent)
        return;
    ++chain.includedFiles;
    allowed = true;
}

IncludeStep::~IncludeStep()
{
    --chain.includeDepth;
    leave();
}

} // namespace Attr
