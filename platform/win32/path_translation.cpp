/*
 * Converts paths between the Windows form with drive Z: and the slash form of Linux. toHostPath
 * walks a path one component at a time and consults the disk as it goes, so its answer depends on
 * which entries exist at that moment. toHostFullPath builds on it and puts the current directory
 * before a relative result. toDrivePath only rewrites text and does not look at the disk.
 */
#include "platform/win32/path_translation.h"

#include "platform/win32/ascii_case.h"
#include "platform/win32/directory_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace win32 {
namespace {

bool exists(const std::string& hostPath)
{
    struct stat info {};
    // lstat looks at a link itself, so a symbolic link whose target is gone still counts as
    // existing under its exact name.
    return lstat(hostPath.c_str(), &info) == 0;
}

// The name in the folder that matches the wanted one without regard to case; of several, the first in
// byte order, so that the answer does not depend on the order of the folder's entries.
std::optional<std::string> findIgnoringCase(const std::string& hostFolder, std::string_view wanted)
{
    std::vector<std::string> names;
    // An empty folder means a relative path with no component resolved yet, so the current
    // directory is searched.
    if (!readDirectoryNames(hostFolder.empty() ? "." : hostFolder, names))
        return std::nullopt;
    const auto match = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& name) { return equalIgnoringAsciiCase(name, wanted); });
    if (match == names.end())
        return std::nullopt;
    return *match;
}

void appendComponent(std::string& path, std::string_view component)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += component;
}

std::string_view withoutDrive(std::string_view path)
{
    const bool hasDriveZ = path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':';
    if (!hasDriveZ)
        return path;
    path.remove_prefix(2);
    return path;
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

std::string toHostPath(std::string_view windowsPath)
{
    std::string_view rest = withoutDrive(windowsPath);
    // "Z:" alone becomes ".", while an empty path stays empty. Past this point both windowsPath
    // and the finished hostPath have at least one character, which the back() calls at the end
    // rely on.
    if (rest.empty())
        return windowsPath.empty() ? std::string() : std::string(".");

    std::string hostPath;
    if (isSeparator(rest.front()))
        hostPath = "/";
    bool resolving = true;
    while (!rest.empty()) {
        const auto separator = std::find_if(rest.begin(), rest.end(), isSeparator);
        const std::string_view component(rest.begin(), separator);
        rest.remove_prefix(static_cast<std::size_t>(separator - rest.begin()));
        while (!rest.empty() && isSeparator(rest.front()))
            rest.remove_prefix(1);
        if (component.empty())
            continue;

        std::string candidate = hostPath;
        appendComponent(candidate, component);
        // Once a component cannot be found, nothing below it can exist either, so resolving goes
        // off and the rest is appended without lookups. With "data/maps" on disk,
        // "Data\Maps\New\a.txt" becomes "data/maps/New/a.txt".
        if (resolving && component != "." && component != ".." && !exists(candidate)) {
            if (const auto found = findIgnoringCase(hostPath, component)) {
                candidate = hostPath;
                appendComponent(candidate, *found);
            } else {
                resolving = false;
            }
        }
        hostPath = std::move(candidate);
    }
    // The loop swallows separators, so a trailing one is put back here. The second test keeps
    // "Z:\" as "/" and not "//".
    if (isSeparator(windowsPath.back()) && hostPath.back() != '/')
        hostPath += '/';
    return hostPath;
}

std::string toHostFullPath(std::string_view windowsPath)
{
    const std::string hostPath = toHostPath(windowsPath);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
    // If the current directory cannot be determined, the path is returned as toHostPath left it,
    // possibly relative.
    return error ? hostPath : absolute.string();
}

std::string toDrivePath(std::string_view hostAbsolutePath)
{
    std::string drivePath = "Z:";
    drivePath += hostAbsolutePath;
    std::replace(drivePath.begin(), drivePath.end(), '/', '\\');
    if (drivePath == "Z:")
        drivePath += '\\';
    return drivePath;
}

} // namespace win32
