#include "platform/win32/final_path.h"

#include "platform/win32/path_translation.h"

#include <filesystem>
#include <system_error>

namespace win32 {
namespace {

// As many links as Linux follows in one path before it gives up on a loop.
constexpr int maxLinks = 40;

} // namespace

std::string finalPath(std::string_view windowsPath)
{
    namespace fs = std::filesystem;
    fs::path hostPath = toHostPath(windowsPath);
    std::error_code error;
    int links = 0;
    while (fs::is_symlink(fs::symlink_status(hostPath, error))) {
        const fs::path target = fs::read_symlink(hostPath, error);
        if (error || ++links > maxLinks)
            return std::string(windowsPath);
        // A relative target is relative to its link's folder; an absolute one stands alone.
        hostPath = hostPath.parent_path() / target;
    }
    if (links == 0)
        return std::string(windowsPath);
    // The target's ".." components stay: only the system knows where they lead past a linked folder.
    const fs::path absolute = fs::absolute(hostPath, error);
    return error ? std::string(windowsPath) : toDrivePath(absolute.string());
}

} // namespace win32
