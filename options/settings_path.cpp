/*
 * Builds the path of the player's copy from the documents folder and the name of the current
 * directory, and falls back to the shipped copy when that folder is unknown or the file can't be
 * found.
 */
#include "options/settings_path.h"

#include "core/string_utils.h"
#include "platform/win32/current_directory.h"
#include "platform/win32/file_attributes.h"
#include "platform/win32/shell_folder.h"

namespace {

constexpr const char* publisherFolder = "Tavrun\\";
constexpr const char* fallbackFolderName = "Zorvan";
constexpr const char* pathSeparator = "\\";
constexpr const char* documentsSubPath = "\\My Games\\";
constexpr const char* playerCopyTail = "\\save\\default\\proData.xml";
constexpr const char* shippedCopy = "Configs\\proData.xml";

} // namespace

std::string playerFolderName(const std::string& currentDirectory)
{
    // "C:\Games\Foo" splits into "C:", "Games" and "Foo" and gives "Tavrun\Foo"; a single piece
    // gives "Tavrun\Zorvan".
    std::vector<std::string> pieces = StringUtils::split(currentDirectory, pathSeparator, 0);
    return publisherFolder + (pieces.size() <= 1 ? std::string(fallbackFolderName) : pieces.back());
}

std::string chooseSettingsPath()
{
    // A directory that does not fit leaves the buffer empty: it counts as a single component.
    char currentDirectory[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, currentDirectory);
    std::string folder = playerFolderName(currentDirectory);

    char documents[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) < 0)
        return shippedCopy;
    // The parentheses matter: they join a literal to a std::string first, as two plain character
    // pointers can't be added.
    std::string playerCopy = documents + (documentsSubPath + folder) + playerCopyTail;
    return GetFileAttributesA(playerCopy.c_str()) == INVALID_FILE_ATTRIBUTES ? shippedCopy : playerCopy;
}
