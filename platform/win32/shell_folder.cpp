/*
 * Finds the user's documents folder and reports it as a drive path. SHGetFolderPathA asks
 * documentsFolder, which prefers an override set through win32_test and otherwise searches the XDG
 * sources in order. An empty optional means "no folder" all along this chain and ends as E_FAIL.
 * The override is shared by the whole process, and its lock guards both of its fields.
 */
#include "platform/win32/shell_folder.h"

#include "platform/win32/path_translation.h"
#include "platform/win32/process_wide.h"
#include "platform/win32/win32_test.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

constexpr char documentsVariable[] = "XDG_DOCUMENTS_DIR";

struct DocumentsOverride {
    std::mutex lock;
    // Kept apart from hostFolder because an active override with no folder makes the lookup fail,
    // while an inactive one lets the XDG search run.
    bool active = false;
    std::optional<std::string> hostFolder;
};

DocumentsOverride& documentsOverride()
{
    return win32::processWide<DocumentsOverride>();
}

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// An XDG folder value is absolute or starts with "$HOME"; anything else is not a folder.
std::optional<std::string> expandXdgFolder(std::string_view value, const std::optional<std::string>& home)
{
    constexpr std::string_view homePrefix = "$HOME";
    if (value.starts_with(homePrefix)) {
        if (!home)
            return std::nullopt;
        // The text after the prefix is appended as it stands: with home "/home/ann", "$HOME/Docs"
        // gives "/home/ann/Docs".
        return *home + std::string(value.substr(homePrefix.size()));
    }
    if (value.starts_with('/'))
        return std::string(value);
    return std::nullopt;
}

// The value of the last XDG_DOCUMENTS_DIR="..." line of user-dirs.dirs.
std::optional<std::string> userDirsDocumentsValue(const std::string& home)
{
    // If the file cannot be opened, the first getline fails and the result stays empty.
    std::ifstream userDirs(home + "/.config/user-dirs.dirs");
    std::optional<std::string> found;
    std::string line;
    while (std::getline(userDirs, line)) {
        std::string_view text = line;
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        constexpr std::string_view assignment = "XDG_DOCUMENTS_DIR=";
        if (!text.starts_with(assignment))
            continue;
        text.remove_prefix(assignment.size());
        // The size test keeps a single quote character from counting as both the opening and the
        // closing one.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        // Assigning without leaving the loop lets a later line replace an earlier one.
        found = std::string(text);
    }
    return found;
}

std::optional<std::string> xdgDocumentsFolder()
{
    const std::optional<std::string> home = environmentValue("HOME");
    if (const auto variable = environmentValue(documentsVariable)) {
        // A value that does not expand falls through to the next source and is not an error. This
        // comes before the check for a home folder because an absolute value needs none.
        if (auto folder = expandXdgFolder(*variable, home))
            return folder;
    }
    if (!home)
        return std::nullopt;
    if (const auto configured = userDirsDocumentsValue(*home)) {
        if (auto folder = expandXdgFolder(*configured, home))
            return folder;
    }
    return *home + "/Documents";
}

std::optional<std::string> documentsFolder()
{
    {
        // The inner block releases the lock before the XDG search, which reads a file.
        DocumentsOverride& override = documentsOverride();
        const std::lock_guard guard(override.lock);
        if (override.active)
            return override.hostFolder;
    }
    return xdgDocumentsFolder();
}

} // namespace

namespace win32_test {

void overrideDocumentsFolder(const std::optional<std::string>& hostFolder)
{
    DocumentsOverride& override = documentsOverride();
    const std::lock_guard guard(override.lock);
    override.active = true;
    override.hostFolder = hostFolder;
}

void endDocumentsFolderOverride()
{
    DocumentsOverride& override = documentsOverride();
    const std::lock_guard guard(override.lock);
    override.active = false;
    override.hostFolder.reset();
}

} // namespace win32_test

HRESULT SHGetFolderPathA(HWND, int nFolder, HANDLE, DWORD, LPSTR pszPath)
{
    if (nFolder != CSIDL_PERSONAL || pszPath == nullptr)
        return E_INVALIDARG;
    const std::optional<std::string> hostFolder = documentsFolder();
    if (!hostFolder)
        return E_FAIL;
    // lexically_normal resolves "." and ".." and doubled slashes as text, without the disk, but
    // keeps a trailing slash. That slash is dropped next unless the path is the root:
    // "/home/ann/./Docs/" ends as "Z:\home\ann\Docs".
    std::string normalFolder = std::filesystem::path(*hostFolder).lexically_normal().string();
    if (normalFolder.size() > 1 && normalFolder.back() == '/')
        normalFolder.pop_back();
    const std::string drivePath = win32::toDrivePath(normalFolder);
    // The buffer must also hold the terminating null, so the longest path that fits has 259
    // characters.
    if (drivePath.size() >= MAX_PATH)
        return E_FAIL;
    std::memcpy(pszPath, drivePath.c_str(), drivePath.size() + 1);
    return S_OK;
}
