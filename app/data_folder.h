#pragma once

#include <string>
#include <vector>

// Exit status when no folder with the game's data is found.
inline constexpr int kMissingDataStatus = 1;

// Where the game looks for its Assets, Sound and Fonts folders, in order: the
// working directory; then, when the executable's folder is known, that folder
// (an unpacked archive keeps the data beside the program), its parent (the
// source root, for a game run from build/) and the data folder of an install
// around it; last the data folder of the configured install.
std::vector<std::string> dataFolderCandidates(const std::string& workingDirectory, const char* executableFolder,
                                              const std::string& installedFolder);

// The first candidate that holds an Assets folder; empty when none does.
std::string firstDataFolder(const std::vector<std::string>& candidates);

// Makes the folder with the game's data the working directory, so the game's
// relative paths resolve wherever it was started. When none is found, writes
// one line naming every folder tried to standard error and returns false.
bool enterDataFolder();
