#pragma once

// Which settings file the run edits: the player's copy in the documents folder when it exists,
// else the copy the game ships, relative to the installation folder.

#include <string>

// The player's folder under "My Games" for an installation folder: "Tavrun\" and the folder's
// last path component, or "Zorvan" when the path has fewer than two components.
std::string playerFolderName(const std::string& currentDirectory);

// Asks the system for the current directory and the documents folder and picks the path.
// Nothing is created or copied; only the player's copy's existence is tested.
std::string chooseSettingsPath();
